#pragma once

#include <functional>
#include <string>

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
TImageList* MakeSlotImages(TForm* Console);

// The top bar "PanelTop" along the console's top, with "ToolBar1" at its left
// holding the Hide/Show button "SB0"; the bar's other tool bars are each
// program's own.
void PlaceConsoleTop(TForm* Console, TPanel*& PanelTop, TToolBar*& ToolBar1, TSpeedButton*& SB0);

// Under the top bar, the group "GBGroup" with the 26 slot buttons in two rows
// of 13, each captioned with its name, its Tag the slot number, in slot order
// for the tab key, every click going to OnClick; below it the host area
// "GBSplitter" over the rest of the console. The console's tab order is then
// the slot buttons, the top bar, the host area.
void PlaceSlotArea(TForm* Console, TPanel* PanelTop, TGroupBox*& GBGroup, TGroupBox*& GBSplitter,
                   const TNotifyEvent& OnClick);

// Where the programs' slot indicators differ.
struct TIndicatorDesign {
  int Width;
  int FontPixels;
  int Spacing;
};

// Places the indicator of Slot on Bar, in a row of indicators side by side:
// captioned with the slot letter in bold green, showing both bulbs (the
// design glyph) until the console gives it a glyph of its own.
TSpeedButton* PlaceSlotIndicator(TForm* Console, TToolBar* Bar, int Slot, const TIndicatorDesign& Design);

// Loads each slot's "Title" under RootKey into the console: the caption of the
// slot button, which is enabled when the title is not empty, and the hint of
// the slot indicator. At the first start (the root key is missing)
// ShowSettings runs first; the titles are loaded whatever became of it, and
// its error is raised afterwards.
void LoadSlotTitles(TForm* Console, const std::string& RootKey, const std::function<void()>& ShowSettings);

// Gives every slot indicator on Bar the picture ImageIndex of Images.
void SetIndicatorGlyphs(TToolBar* Bar, const TImageList* Images, int ImageIndex);
