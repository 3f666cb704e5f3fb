#include "platform/vcl/Application.h"
#include "workbook_console/Zembrio.h"

// The program block: the console is the only window made here, and closing
// it ends the message loop and the program.
int main()
{
  Application->Initialize();
  Application->CreateForm(ravulen::FormZembrio);
  Application->Run();
  return 0;
}
