#pragma once

#include <functional>
#include <string>

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/ToolBar.h"

// What the console windows of both programs share: the slot buttons "BB" and
// the slot indicators "SB" followed by the slot letter, found on the console
// by name, and the slot titles that they show.

// The pictures of the console's image list "ImageList0", by index: the lit
// bulb of an open slot, the grey bulb of an idle one, and the door.
inline constexpr int OpenGlyph = 0;
inline constexpr int IdleGlyph = 1;

// The controls that both programs' consoles hold, by their design names.
struct TConsoleControls {
  TImageList* ImageList0 = nullptr;
  TPanel* PanelTop = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TSpeedButton* SB0 = nullptr;
  TToolBar* ToolBar2 = nullptr;
  TToolBar* ToolBar3 = nullptr;
  TBitBtn* BBClose = nullptr;
  TGroupBox* GBGroup = nullptr;
  TGroupBox* GBSplitter = nullptr;
};

// Where the programs' slot indicators differ.
struct TIndicatorDesign {
  int Width;
  int FontPixels;
  int Spacing;
};

// Where the programs' consoles differ in their layout.
struct TConsoleLayout {
  // The console's design position.
  int Left;
  int Top;
  // The width of ToolBar3 at the right of the top bar; ToolBar2 takes the
  // room between ToolBar1 and it.
  int ButtonBarWidth;
  // The Close button "BBClose" at the end of ToolBar3.
  int CloseLeft;
  int CloseWidth;
  int CloseMargin;
  TIndicatorDesign Indicator;
  // The indicators are made from Z down to A instead of from A.
  bool IndicatorsFromZ;
};

// What each program's console adds to the shared layout.
struct TConsoleParts {
  // Places the program's own buttons on ToolBar3, before BBClose.
  std::function<void(TToolBar* ToolBar3)> PlaceButtons;
  TNotifyEvent OnHideShowClick;
  TNotifyEvent OnSlotClick;
};

// Builds a console from its layout, in the designed order:
// - the console itself, "FormZembrio", 1024 by 690, centred on the screen,
//   with its key preview on, and the image list "ImageList0";
// - the top bar "PanelTop" along the console's top, with "ToolBar1" at its
//   left holding the Hide/Show button "SB0", "ToolBar3" at its right with the
//   program's buttons and "BBClose", and between them "ToolBar2" with the 26
//   slot indicators "SB" followed by the slot letter, each captioned with its
//   letter in bold green, showing both bulbs (the design glyph) until the
//   console gives it a glyph of its own;
// - under the top bar, the group "GBGroup" with the 26 slot buttons "BB"
//   followed by the slot letter in two rows of 13, each captioned with its
//   name, its Tag the slot number, in slot order for the tab key, every click
//   going to OnSlotClick; below it the host area "GBSplitter" over the rest of
//   the console. The console's tab order is the slot buttons, the top bar,
//   the host area.
TConsoleControls PlaceConsole(TForm* Console, const TConsoleLayout& Layout, const TConsoleParts& Parts);

// The Hide/Show button's click: hides the slot group, SB0 then reading
// "Show", or shows it again, SB0 reading "Hide".
void ToggleSlotGroup(const TConsoleControls& Console);

// Loads each slot's "Title" under RootKey into the console: the caption of the
// slot button, which is enabled when the title is not empty, and the hint of
// the slot indicator. At the first start (the root key is missing)
// ShowSettings runs first; the titles are loaded whatever became of it, and
// its error is raised afterwards.
void LoadSlotTitles(TForm* Console, const std::string& RootKey, const std::function<void()>& ShowSettings);

// Gives every slot indicator on Bar the picture ImageIndex of Images.
void SetIndicatorGlyphs(TToolBar* Bar, const TImageList* Images, int ImageIndex);
