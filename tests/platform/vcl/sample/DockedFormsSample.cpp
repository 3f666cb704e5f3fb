// A console-like window with two job-like windows docked into its host area
// and tiled: a picture of it shows the docked frames, caption bars, fonts and
// colours as the platform draws them. Not shipped; scripts/screenshot takes
// the picture.

#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/ToolBar.h"
#include "platform/winapi/WindowFunctions.h"

namespace {

// Image data in XPM form, as TBitmap::LoadFromXpm reads it: a header string, one string per
// colour, then one string per pixel row.
const char* const BulbGlyph[] = {
  "32 16 4 1",
  ". c #808000",
  "y c #FFFF00",
  "k c #000000",
  "g c #808080",
  "......kkkk..............kkkk....",
  ".....kyyyyk............kggggk...",
  "....kyyyyyyk..........kggggggk..",
  "....kyyyyyyk..........kggggggk..",
  "....kyyyyyyk..........kggggggk..",
  "....kyyyyyyk..........kggggggk..",
  ".....kyyyyk............kggggk...",
  "......kyyk..............kggk....",
  "......kyyk..............kggk....",
  "......kkkk..............kkkk....",
  "......kggk..............kggk....",
  "......kkkk..............kkkk....",
  "......kggk..............kggk....",
  ".......kk................kk.....",
  "................................",
  "................................",
};

// Align comes before the bounds, as a form's layout gives them: an aligned
// control keeps the size across the aligned side.
template <class T>
T* Make(TWinControl* parent, int left, int top, int width, int height, TAlign align = alNone)
{
  // The new control is owned by parent, and SetParent also places it there.
  auto* control = new T(parent);
  control->SetAlign(align);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A false bold passes an empty style set, so any style the font had before is cleared.
void SetFont(TControl* control, const std::string& name, int height, TColor color, bool bold)
{
  control->Font()->SetName(name);
  control->Font()->SetHeight(height);
  control->Font()->SetColor(color);
  control->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
}

// Builds a job window owned by the console but unshown: a toolbar holding a progress bar at 40, a
// memo, and a client panel with a centred line at its top and bottom. The caller docks it and
// shows it.
TForm* MakeJobWindow(TForm* console, const std::string& name)
{
  auto* job = NewForm<TForm>(console);
  job->SetName(name);
  job->SetCaption(name + "\r\n");
  job->SetBounds(0, 0, 640, 480);
  auto* bar = Make<TToolBar>(job, 0, 0, 632, 29, alTop);
  auto* progress = Make<TProgressBar>(bar, 0, 2, 632, 22, alClient);
  progress->SetPosition(40);
  auto* memo = Make<TMemo>(job, 0, 56, 632, 89, alTop);
  memo->SetText("A memo line that is long enough to wrap inside the narrow docked window");
  auto* panel = Make<TPanel>(job, 0, 145, 632, 308, alClient);
  panel->SetCaption(name);
  SetFont(panel, "Times New Roman", 16, clWindowText, false);
  for (const char* which : {"Start Time", "End Time"}) {
    // The first letter picks the side: "Start Time" aligns to the panel's top, "End Time" to its
    // bottom.
    auto* line = Make<TStaticText>(panel, 1, 1, 630, 23, which[0] == 'S' ? alTop : alBottom);
    line->SetAlignment(taCenter);
    line->SetCaption(which);
    SetFont(line, "Times New Roman", 16, clWindowText, false);
  }
  return job;
}

}

// Lays out the console as a top strip of three toolbars, a group box with two rows of buttons, and
// a host group box taking the rest; the two job windows are docked into that host and tiled.
int main()
{
  Application->Initialize();
  TForm* console = nullptr;
  Application->CreateForm<TForm>(console);
  console->SetName("FormZembrio");
  console->SetBounds(0, 0, 1024, 690);
  console->SetPosition(poScreenCenter);

  auto* top = Make<TPanel>(console, 0, 0, 1016, 28, alTop);
  top->SetColor(clBlue);
  auto* bar1 = Make<TToolBar>(top, 0, 0, 40, 28, alLeft);
  bar1->SetColor(clBackground);
  auto* hide = Make<TSpeedButton>(bar1, 0, 2, 40, 23);
  hide->SetCaption("Hide");
  SetFont(hide, "Times New Roman", 16, clBlue, true);
  auto* bar3 = Make<TToolBar>(top, 901, 0, 115, 28, alRight);
  bar3->SetColor(clRed);
  // Client-aligned, so this bar fills whatever bar1 on the left and bar3 on the right leave of the
  // top panel.
  auto* bar2 = Make<TToolBar>(top, 40, 0, 859, 28, alClient);
  bar2->SetColor(clPurple);
  bar2->SetEnabled(false);
  for (int i = 0; i < 26; ++i) {
    // Slots sit side by side, 33 apart: slot 25 spans 825 to 858, inside the bar's given width of
    // 859.
    auto* slot = Make<TSpeedButton>(bar2, 33 * i, 2, 33, 22);
    slot->SetCaption(std::string(1, static_cast<char>('A' + i)));
    SetFont(slot, "Times New Roman", 13, clGreen, true);
    slot->SetMargin(0);
    slot->SetSpacing(0);
    TBitmap glyph;
    glyph.LoadFromXpm(BulbGlyph);
    slot->SetGlyph(glyph);
  }
  for (int i = 0; i < 2; ++i) {
    auto* button = Make<TSpeedButton>(bar3, 40 * i, 2, 40, 22);
    button->SetCaption(i == 0 ? "Tile" : "Run");
    SetFont(button, "Times New Roman", 16, clWindowText, true);
  }
  // Placed after the two 40-wide buttons at 0 and 40: 80 plus 34 ends at 114, inside bar3's 115.
  auto* close = Make<TBitBtn>(bar3, 80, 2, 34, 22);
  close->SetKind(bkClose);
  close->SetMargin(6);

  auto* group = Make<TGroupBox>(console, 0, 28, 1016, 127, alTop);
  for (int i = 0; i < 26; ++i) {
    // Two rows of 13: i % 13 is the column, 78 wide, with column 0 at 1 rather than 0, and i < 13
    // picks top 8 for the first row, 68 for the second. For example, i = 14 lands at 78, 68.
    auto* slot = Make<TBitBtn>(group, i % 13 == 0 ? 1 : 78 * (i % 13), i < 13 ? 8 : 68, 78, 57);
    slot->SetCaption(i == 16 ? "ADO job" : "Function " + std::string(1, static_cast<char>('A' + i)));
  }
  auto* host = Make<TGroupBox>(console, 0, 155, 1016, 508, alClient);
  host->SetColor(clSkyBlue);

  console->Show();
  for (const char* name : {"TFormVeskA", "TFormVeskB"}) {
    TForm* job = MakeJobWindow(console, name);
    // Docks each job by its handle into the host area; the tiling below then lays out both frames.
    SetParent(job->Handle(), host->Handle());
    job->Show();
  }
  TileWindows(host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
  Application->Run();
  return 0;
}
