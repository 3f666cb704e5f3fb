#pragma once

#include <array>
#include <string>

#include "common/SlotConsole.h"

namespace quorvex {

// The console window of the job console: 26 slot buttons BBA to BBZ in
// GBGroup, 26 slot indicators SBA to SBZ on ToolBar2, the Hide/Show, Tile,
// Run and Close buttons, and the host area GBSplitter into which the job
// windows are docked and tiled. It opens a slot by creating the job window
// class registered under "TFormVesk" + letter, with itself as owner.
class TFormZembrio : public TForm, public TConsoleControls {
  RTL_CLASS(TFormZembrio)

public:
  explicit TFormZembrio(TComponent* AOwner);

  TSpeedButton* SBTile;
  TSpeedButton* SBRun;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormResize(TObject* Sender);
  void SB0Click(TObject* Sender);
  void BBAClick(TObject* Sender);
  void SBTileClick(TObject* Sender);
  void SBRunClick(TObject* Sender);

  // Entry Slot (1 to 26) of the window-handle table: the window of the
  // slot's open job window, 0 when none is open.
  HWND WindowHandle(int Slot) const { return FWindowHandles.at(static_cast<std::size_t>(Slot)); }

private:
  void PlaceTileAndRun(TToolBar* Bar);
  void ShowSettings();
  void SetSlotGlyph(int ImageIndex, TSpeedButton* Button);
  std::string WindowName(int Slot) const;

  std::string FRootKey;
  // Indexed by slot number; entry 0 is not used.
  std::array<HWND, 27> FWindowHandles{};
  std::string FWindowPrefix;
};

// The one console, made by the program block.
extern TFormZembrio* FormZembrio;

}
