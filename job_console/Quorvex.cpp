#include "job_console/ClassVesk.h"
#include "job_console/Zembrio.h"
#include "platform/vcl/Application.h"

// The program block: the job window classes are registered before the
// application starts; the console is the only window made here,
// and closing it ends the message loop and the program.
int main()
{
  // Registers the job window classes now and withdraws them when main returns.
  quorvex::TClassVeskUnit classVesk;
  Application->Initialize();
  Application->CreateForm(quorvex::FormZembrio);
  Application->Run();
  return 0;
}
