#include "common/SlotConsole.h"

#include <exception>

#include "common/FormLayout.h"
#include "common/Glyphs.h"
#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "platform/vcl/BitBtn.h"

namespace {
constexpr int SlotsPerRow = 13;
constexpr int SlotButtonWidth = 78;
constexpr int SlotButtonHeight = 57;
constexpr int IndicatorHeight = 22;

}

TImageList* MakeSlotImages(TForm* Console)
{
  auto* images = new TImageList(Console);
  images->SetName("ImageList0");
  images->AddXpm(glyphs::LitBulb);
  images->AddXpm(glyphs::GreyBulb);
  images->AddXpm(glyphs::Door);
  return images;
}

void PlaceConsoleTop(TForm* Console, TPanel*& PanelTop, TToolBar*& ToolBar1, TSpeedButton*& SB0)
{
  PanelTop = Place<TPanel>(Console, Console, "PanelTop", 0, 0, 1016, 28, alTop);
  PanelTop->SetColor(clBlue);
  PanelTop->SetCaption("");

  ToolBar1 = Place<TToolBar>(Console, PanelTop, "ToolBar1", 1, 1, 40, 26, alLeft);
  ToolBar1->SetColor(clBackground);
  SB0 = Place<TSpeedButton>(Console, ToolBar1, "SB0", 0, 2, 40, 23);
  SB0->SetCaption("Hide");
  SetFont(SB0, "Times New Roman", 16, clBlue, true);
}

void PlaceSlotArea(TForm* Console, TPanel* PanelTop, TGroupBox*& GBGroup, TGroupBox*& GBSplitter,
                   const TNotifyEvent& OnClick)
{
  GBGroup = Place<TGroupBox>(Console, Console, "GBGroup", 0, 28, 1016, 127, alTop);
  GBGroup->SetCaption("");
  for (int n = 1; n <= SlotCount; ++n) {
    const int column = (n - 1) % SlotsPerRow;
    const std::string name = "BB" + SlotLetterText(n);
    auto* button = Place<TBitBtn>(Console, GBGroup, name, column == 0 ? 1 : SlotButtonWidth * column,
                                  n <= SlotsPerRow ? 8 : 68, SlotButtonWidth, SlotButtonHeight);
    button->SetCaption(name);
    button->SetTag(n);
    button->SetTabOrder(n - 1);
    button->OnClick = OnClick;
  }

  GBSplitter = Place<TGroupBox>(Console, Console, "GBSplitter", 0, 155, 1016, 508, alClient);
  GBSplitter->SetCaption("");
  GBSplitter->SetColor(clSkyBlue);

  GBGroup->SetTabOrder(0);
  PanelTop->SetTabOrder(1);
  GBSplitter->SetTabOrder(2);
}

TSpeedButton* PlaceSlotIndicator(TForm* Console, TToolBar* Bar, int Slot, const TIndicatorDesign& Design)
{
  auto* indicator =
      Place<TSpeedButton>(Console, Bar, "SB" + SlotLetterText(Slot), Design.Width * (Slot - 1), 2, Design.Width, IndicatorHeight);
  indicator->SetCaption(SlotLetterText(Slot));
  SetFont(indicator, "Times New Roman", Design.FontPixels, clGreen, true);
  indicator->SetMargin(0);
  indicator->SetSpacing(Design.Spacing);
  TBitmap bulbs;
  bulbs.LoadFromXpm(glyphs::BulbPair);
  indicator->SetGlyph(bulbs);
  return indicator;
}

void LoadSlotTitles(TForm* Console, const std::string& RootKey, const std::function<void()>& ShowSettings)
{
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  std::exception_ptr settingsFailure;
  try {
    if (!reg.KeyExists(RootKey))
      ShowSettings();
  } catch (...) {
    settingsFailure = std::current_exception();
  }
  for (int n = 1; n <= SlotCount; ++n) {
    const std::string title = ReadSlotValue(reg, RootKey, n, "Title");
    if (auto* button = Console->Find<TBitBtn>("BB" + SlotLetterText(n))) {
      button->SetCaption(title);
      button->SetEnabled(!title.empty());
    }
    if (auto* indicator = Console->Find<TSpeedButton>("SB" + SlotLetterText(n)))
      indicator->SetHint(title);
  }
  if (settingsFailure)
    std::rethrow_exception(settingsFailure);
}

void SetIndicatorGlyphs(TToolBar* Bar, const TImageList* Images, int ImageIndex)
{
  TBitmap glyph;
  Images->GetBitmap(ImageIndex, &glyph);
  for (int i = 0; i < Bar->ControlCount(); ++i)
    if (auto* indicator = dynamic_cast<TSpeedButton*>(Bar->Controls(i)))
      indicator->SetGlyph(glyph);
}
