// A program block as the consoles have it, without a call of
// Application->Shutdown: its main form is closed once the loop runs, Run
// returns and main returns.

#include <QTimer>

#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"

int main()
{
  Application->Initialize();
  TForm* main = nullptr;
  Application->CreateForm<TForm>(main);
  auto* button = new TButton(main);
  button->SetParent(main);
  TForm* other = nullptr;
  Application->CreateForm<TForm>(other);
  QTimer::singleShot(50, [main, other] {
    other->Show();
    main->Close();
  });
  Application->Run();
  return 0;
}
