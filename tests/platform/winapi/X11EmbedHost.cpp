#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/winapi/WindowFunctions.h"

// x11_embed_host WINDOW: a console of its own that docks another process's
// window (its X11 id in decimal) and runs until it is killed, for the tests
// that see what becomes of a docked window when its host dies.
int main(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  Application->Initialize();
  TForm* console = Application->CreateForm(TForm::StaticClass());
  console->SetCaption("Embed host");
  console->SetBounds(0, 0, 800, 600);
  auto* host = new TGroupBox(console);
  host->SetParent(console);
  host->SetAlign(alClient);
  console->Show();
  SetParent(std::stoull(argv[1]), host->Handle());
  TileWindows(host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
  Application->Run();
  return 0;
}
