#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/SpeedButton.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A 16 x 16 glyph with a transparent frame of one pixel (the bottom left
// pixel's colour) around a square of one colour; with a second picture, that
// picture's square is blue.
void SetSquareGlyph(TBitmap* glyph, int pictures)
{
  glyph->SetSize(16 * pictures, 16);
  for (int p = 0; p < pictures; ++p)
    for (int y = 1; y < 15; ++y)
      for (int x = 1; x < 15; ++x)
        glyph->SetPixel(16 * p + x, y, p == 0 ? kRed : kBlue);
}

// Columns of the button's picture that hold the glyph's square and the
// caption's dark text, looked for in the middle rows.
struct TSeen {
  int GlyphLeft = -1;
  int GlyphRight = -1;
  int TextLeft = -1;
  int TextRight = -1;
  bool Blue = false;
};

TSeen Look(TControl* button)
{
  QImage image = vcl::WidgetOf(button)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  TSeen seen;
  // Text is looked for away from the button's own frame.
  for (int x = 0; x < image.width(); ++x)
    for (int y = 3; y < image.height() - 3; ++y) {
      QRgb p = image.pixel(x, y);
      if (p == kRed || p == kBlue) {
        if (seen.GlyphLeft < 0)
          seen.GlyphLeft = x;
        seen.GlyphRight = x;
        seen.Blue = seen.Blue || p == kBlue;
      } else if (x >= 3 && x < image.width() - 3 && qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80) {
        if (seen.TextLeft < 0)
          seen.TextLeft = x;
        seen.TextRight = x;
      }
    }
  return seen;
}

template <class T>
class ButtonGlyphTest : public testing::Test {
protected:
  T* MakeButton(int margin, int spacing, const std::string& caption)
  {
    auto* button = new T(Form.get());
    button->SetParent(Form.get());
    button->SetBounds(0, 0, 100, 30);
    SetSquareGlyph(button->Glyph(), 1);
    button->SetMargin(margin);
    button->SetSpacing(spacing);
    button->SetCaption(caption);
    return button;
  }
  std::unique_ptr<TForm> Form{NewForm<TForm>(nullptr)};
};

using ButtonTypes = testing::Types<TSpeedButton, TBitBtn>;
TYPED_TEST_SUITE(ButtonGlyphTest, ButtonTypes);

TYPED_TEST(ButtonGlyphTest, MarginAndSpacingPlaceTheGlyphLeftOfTheCaption)
{
  TSeen atZero = Look(this->MakeButton(0, 0, "Go"));
  TSeen atSix = Look(this->MakeButton(6, 10, "Go"));
  ASSERT_GE(atZero.GlyphLeft, 0);
  EXPECT_EQ(atSix.GlyphLeft - atZero.GlyphLeft, 6) << "Margin counts from the same edge";
  // The square starts one pixel inside the glyph; a letter's side bearing
  // adds a pixel or two.
  int gap = atSix.TextLeft - (atSix.GlyphRight + 2);
  EXPECT_GE(gap, 10);
  EXPECT_LE(gap, 12);
  EXPECT_LT(atSix.TextRight, 100 - 2);
}

TYPED_TEST(ButtonGlyphTest, MarginMinusOneCentresGlyphAndCaption)
{
  for (const char* caption : {"", "Centre"}) {
    TSeen seen = Look(this->MakeButton(-1, 4, caption));
    int right = *caption ? seen.TextRight : seen.GlyphRight + 1;
    int before = seen.GlyphLeft - 1;
    int after = 100 - 1 - right;
    EXPECT_LE(std::abs(before - after), 3) << "caption \"" << caption << "\": " << before << " before, " << after
                                           << " after";
  }
}

// At the smallest sizes that the forms give their buttons, on a coloured
// bar, the face covers the button: the bar's colour shows nowhere inside it.
TYPED_TEST(ButtonGlyphTest, TheFaceCoversTheButtonAtTheFormsSizes)
{
  auto* bar = new TPanel(this->Form.get());
  bar->SetParent(this->Form.get());
  bar->SetBounds(0, 0, 200, 40);
  bar->SetBevelOuter(bvNone);
  bar->SetColor(clRed);
  for (QSize size : {QSize(23, 22), QSize(33, 22), QSize(34, 22), QSize(80, 22)}) {
    auto* button = new TypeParam(this->Form.get());
    button->SetParent(bar);
    button->SetBounds(4, 4, size.width(), size.height());
    button->SetCaption("Run");
    QImage image = vcl::WidgetOf(bar)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int red = 0;
    for (int y = 5; y < 4 + size.height() - 1; ++y)
      for (int x = 5; x < 4 + size.width() - 1; ++x)
        red += image.pixel(x, y) == kRed;
    EXPECT_EQ(red, 0) << size.width() << " x " << size.height();
    EXPECT_EQ(image.pixel(2, 2), kRed);
    delete button;
  }
}

TYPED_TEST(ButtonGlyphTest, ADisabledButtonShowsItsSecondPictureAndADisabledParentChangesNothing)
{
  auto* bar = new TPanel(this->Form.get());
  bar->SetParent(this->Form.get());
  bar->SetBounds(0, 0, 200, 40);
  auto* onBar = new TypeParam(this->Form.get());
  onBar->SetParent(bar);
  onBar->SetBounds(0, 0, 40, 30);
  SetSquareGlyph(onBar->Glyph(), 2);
  bar->SetEnabled(false);
  TSeen seen = Look(onBar);
  EXPECT_GE(seen.GlyphLeft, 0);
  EXPECT_FALSE(seen.Blue) << "a button on a disabled bar looks enabled";
  onBar->SetEnabled(false);
  EXPECT_TRUE(Look(onBar).Blue);
}

}
