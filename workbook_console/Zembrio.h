#pragma once

#include <string>

#include "common/SlotConsole.h"

namespace ravulen {

// The console window of the workbook console: 26 slot buttons BBA to BBZ in
// GBGroup, 26 slot indicators SBA to SBZ on ToolBar2, the Hide/Show, Set and
// Close buttons, and the host area GBSplitter. Opening a slot asks the shell
// to open the slot's workbook and docks the spreadsheet program's window,
// found by its title, into the host area. The slot buttons and indicators
// are found by name ("BB" and "SB" followed by the slot letter).
//
// The console keeps no record of what it opened: whether a slot's workbook
// is open is asked anew at each click, by window title.
class TFormZembrio : public TForm, public TConsoleControls {
  RTL_CLASS(TFormZembrio)

public:
  explicit TFormZembrio(TComponent* AOwner);

  TSpeedButton* SBSet;

  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void SB0Click(TObject* Sender);
  void SBSetClick(TObject* Sender);
  void BBAClick(TObject* Sender);
  void BBZEnter(TObject* Sender);

private:
  void PlaceSet(TToolBar* Bar);
  void ShowSettings();

  std::string FRootKey;
  std::string FWindowPrefix;
};

// The one console, made by the program block.
extern TFormZembrio* FormZembrio;

}
