/*
 * Builds the console window that both programs share, and provides the calls that later update it.
 * PlaceConsole lays out the top bar with its three tool bars and the 26 slot indicators, then the
 * group of 26 slot buttons and the host area, and returns these controls. Each program's own
 * buttons and click handlers come in through TConsoleParts. ToggleSlotGroup and SetIndicatorGlyphs
 * work on the returned controls, while LoadSlotTitles finds buttons and indicators on the console
 * by name, so PlaceConsole must run first.
 */
#include "common/SlotConsole.h"

#include <exception>

#include "common/FormLayout.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/BitBtn.h"

namespace {
// Two rows of 13 hold the 26 slot buttons, each 78 by 57.
constexpr int SlotsPerRow = 13;
constexpr int SlotButtonWidth = 78;
constexpr int SlotButtonHeight = 57;
// Each indicator is 22 high and sits at top 2 in the 26-high tool bar.
constexpr int IndicatorHeight = 22;
// The top bar's right edge inside its border.
constexpr int TopBarRight = 1015;


// The order of the additions sets the indices: lit bulb 0 (OpenGlyph), grey bulb 1 (IdleGlyph),
// door 2.
TImageList* MakeSlotImages(TForm* Console)
{
  auto* images = new TImageList(Console);
  images->SetName("ImageList0");
  images->AddXpm(glyphs::LitBulb);
  images->AddXpm(glyphs::GreyBulb);
  images->AddXpm(glyphs::Door);
  return images;
}

void PlaceSlotIndicator(TForm* Console, TToolBar* Bar, int Slot, const TIndicatorDesign& Indicator, const TBitmap& Bulbs)
{
  // The left follows from the slot number, not from the order of creation. With Width 30, slot C
  // sits at 60 whether it is made third or twenty-fourth.
  auto* indicator =
      Place<TSpeedButton>(Console, Bar, "SB" + SlotLetterText(Slot), Indicator.Width * (Slot - 1), 2, Indicator.Width, IndicatorHeight);
  indicator->SetCaption(SlotLetterText(Slot));
  SetFont(indicator, "Times New Roman", Indicator.FontPixels, clGreen, true);
  indicator->SetMargin(0);
  indicator->SetSpacing(Indicator.Spacing);
  indicator->SetGlyph(Bulbs);
}

void PlaceSlotButtons(TForm* Console, TGroupBox* Group, const TNotifyEvent& OnClick)
{
  for (int n = 1; n <= SlotCount; ++n) {
    // Slots 1 to 13 fill the row at 8, and 14 to 26 the row at 68. Column 0 starts at 1 rather
    // than 0; slot 15 is column 1 at left 78, and slot 26 is column 12 at 936.
    const int column = (n - 1) % SlotsPerRow;
    const std::string name = "BB" + SlotLetterText(n);
    auto* button = Place<TBitBtn>(Console, Group, name, column == 0 ? 1 : SlotButtonWidth * column,
                                  n <= SlotsPerRow ? 8 : 68, SlotButtonWidth, SlotButtonHeight);
    // The design name, such as BBA, stays as the caption until LoadSlotTitles replaces it with the
    // slot's title.
    button->SetCaption(name);
    button->SetTag(n);
    button->SetTabOrder(n - 1);
    button->OnClick = OnClick;
  }
}
}

TConsoleControls PlaceConsole(TForm* Console, const TConsoleLayout& Layout, const TConsoleParts& Parts)
{
  Console->SetName("FormZembrio");
  Console->SetCaption("FormZembrio");
  // Left and Top are design values; poScreenCenter centres the console when it is shown.
  Console->SetBounds(Layout.Left, Layout.Top, 1024, 690);
  Console->SetPosition(poScreenCenter);
  Console->SetColor(clBtnFace);
  SetFont(Console, "MS Sans Serif", 11, clWindowText, false);
  Console->SetKeyPreview(true);

  TConsoleControls c;
  c.ImageList0 = MakeSlotImages(Console);

  // Tops 0 and 28 give PanelTop the top edge and GBGroup the 127 pixels beneath it; GBSplitter
  // takes the rest.
  c.PanelTop = Place<TPanel>(Console, Console, "PanelTop", 0, 0, 1016, 28, alTop);
  c.PanelTop->SetColor(clBlue);
  c.PanelTop->SetCaption("");

  c.ToolBar1 = Place<TToolBar>(Console, c.PanelTop, "ToolBar1", 1, 1, 40, 26, alLeft);
  c.ToolBar1->SetColor(clBackground);
  c.SB0 = Place<TSpeedButton>(Console, c.ToolBar1, "SB0", 0, 2, 40, 23);
  c.SB0->SetCaption("Hide");
  SetFont(c.SB0, "Times New Roman", 16, clBlue, true);
  c.SB0->OnClick = Parts.OnHideShowClick;

  // ToolBar3 ends at TopBarRight. With ButtonBarWidth 200 it starts at 815, and ToolBar2 then
  // spans from 41 to 815, 774 wide.
  const int buttonBarLeft = TopBarRight - Layout.ButtonBarWidth;
  c.ToolBar3 = Place<TToolBar>(Console, c.PanelTop, "ToolBar3", buttonBarLeft, 1, Layout.ButtonBarWidth, 26, alRight);
  c.ToolBar3->SetColor(clRed);
  c.ToolBar3->SetImages(c.ImageList0);
  Parts.PlaceButtons(c.ToolBar3);
  c.BBClose = Place<TBitBtn>(Console, c.ToolBar3, "BBClose", Layout.CloseLeft, 2, Layout.CloseWidth, 22);
  c.BBClose->SetKind(bkClose);
  c.BBClose->SetMargin(Layout.CloseMargin);
  c.BBClose->SetTabOrder(0);

  const int indicatorBarLeft = 41;
  c.ToolBar2 = Place<TToolBar>(Console, c.PanelTop, "ToolBar2", indicatorBarLeft, 1, buttonBarLeft - indicatorBarLeft, 26, alClient);
  c.ToolBar2->SetColor(clPurple);
  // Disabled, so the indicators take no clicks.
  c.ToolBar2->SetEnabled(false);
  c.ToolBar2->SetShowHint(true);
  c.ToolBar2->SetImages(c.ImageList0);
  SetFont(c.ToolBar2, "Times New Roman", 16, clWindowText, false);
  TBitmap bulbs;
  // One two-bulb design bitmap serves every indicator until SetIndicatorGlyphs gives them all a
  // single picture.
  bulbs.LoadFromXpm(glyphs::BulbPair);
  for (int i = 1; i <= SlotCount; ++i)
    PlaceSlotIndicator(Console, c.ToolBar2, Layout.IndicatorsFromZ ? SlotCount + 1 - i : i, Layout.Indicator, bulbs);

  c.GBGroup = Place<TGroupBox>(Console, Console, "GBGroup", 0, 28, 1016, 127, alTop);
  c.GBGroup->SetCaption("");
  PlaceSlotButtons(Console, c.GBGroup, Parts.OnSlotClick);

  c.GBSplitter = Place<TGroupBox>(Console, Console, "GBSplitter", 0, 155, 1016, 508, alClient);
  c.GBSplitter->SetCaption("");
  c.GBSplitter->SetColor(clSkyBlue);

  c.GBGroup->SetTabOrder(0);
  c.PanelTop->SetTabOrder(1);
  c.GBSplitter->SetTabOrder(2);
  return c;
}

void ToggleSlotGroup(const TConsoleControls& Console)
{
  // The state is held only in SB0's caption: any text other than Hide counts as hidden, and the
  // click shows the group.
  if (Console.SB0->Caption() == "Hide") {
    Console.SB0->SetCaption("Show");
    Console.GBGroup->Hide();
  } else {
    Console.SB0->SetCaption("Hide");
    Console.GBGroup->Show();
  }
}

void LoadSlotTitles(TForm* Console, const std::string& RootKey, const std::function<void()>& ShowSettings)
{
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  std::exception_ptr settingsFailure;
  try {
    // ShowSettings runs only at the first start. Anything it throws is kept, so the titles below
    // still load from whatever keys exist.
    if (!reg.KeyExists(RootKey))
      ShowSettings();
  } catch (...) {
    settingsFailure = std::current_exception();
  }
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string title = ReadSlotValue(reg, RootKey, n, TitleValue);
    // A missing button or indicator is skipped; an empty title disables the slot's button.
    if (auto* button = Console->Find<TBitBtn>("BB" + SlotLetterText(n))) {
      button->SetCaption(title);
      button->SetEnabled(!title.empty());
    }
    if (auto* indicator = Console->Find<TSpeedButton>("SB" + SlotLetterText(n)))
      indicator->SetHint(title);
  }
  // Rethrown with its original type after the loop, so the caller sees the settings failure with
  // the console already filled.
  if (settingsFailure)
    std::rethrow_exception(settingsFailure);
}

void SetIndicatorGlyphs(TToolBar* Bar, const TImageList* Images, int ImageIndex)
{
  TBitmap glyph;
  // One bitmap is fetched once and given to every speed button on Bar, whatever its name; on
  // ToolBar2 these are the 26 indicators.
  Images->GetBitmap(ImageIndex, &glyph);
  for (int i = 0; i < Bar->ControlCount(); ++i)
    if (auto* indicator = dynamic_cast<TSpeedButton*>(Bar->Controls(i)))
      indicator->SetGlyph(glyph);
}
