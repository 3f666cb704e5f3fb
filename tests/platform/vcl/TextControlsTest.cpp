#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/QtBridge.h"
#include "platform/winapi/Windows.h"
#include "tests/support/FormDriver.h"

namespace {

using namespace std::string_literals;

// A shown form holding one control of the kind, focused.
template <class T>
class TextControl : public testing::Test {
protected:
  void SetUp() override
  {
    Form.reset(NewForm<TForm>(nullptr));
    Control = new T(Form.get());
    Control->SetParent(Form.get());
    Control->SetBounds(0, 0, 160, 24);
    Form->Show();
    Control->SetFocus();
  }
  void Type(Word key, TShiftState shift, const std::string& text)
  {
    PressKey(Form.get(), key, shift);
    TypeText(Form.get(), text);
  }
  // Puts the memo's cursor at a position of its document, as a click there would.
  void MoveTo(int position)
  {
    auto* edit = static_cast<QPlainTextEdit*>(vcl::WidgetOf(Control));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
  }

  std::unique_ptr<TForm> Form;
  T* Control = nullptr;
};

using MemoTest = TextControl<TMemo>;
using EditTest = TextControl<TEdit>;

TEST_F(MemoTest, AnEditedMemoGivesItsLinesJoinedByCrLfAndKeepsWhatItShows)
{
  Control->SetText("a\xC2\xA0" "b\xE2\x80\xA8" "c\rd\ne\xFF");
  EXPECT_EQ(Control->Text(), "a\xC2\xA0" "b\xE2\x80\xA8" "c\rd\ne\xFF");
  Type(VK_END, {ssCtrl}, "!");
  EXPECT_EQ(Control->Text(), "a\xC2\xA0" "b\xE2\x80\xA8" "c\r\nd\r\ne\xEF\xBF\xBD!");
  // Given a text anew, it is unedited again.
  Control->SetText("x\ny");
  EXPECT_EQ(Control->Text(), "x\ny");
}

// Typed at the end of a stored text: every line break the user types is
// stored as CR LF, a line separator that came stored stays as it was.
TEST_F(MemoTest, TypedInputIsStoredWithCrLfLineBreaks)
{
  const struct {
    const char* Typed;
    std::string Stored;
    Word Key;
    TShiftState Shift;
    std::string Expected;
  } cases[] = {
      {"Enter", "ab", VK_RETURN, {}, "ab\r\nc"},
      {"Shift+Enter", "ab", VK_RETURN, {ssShift}, "ab\r\nc"},
      {"Shift+Enter after a stored separator", "a\xE2\x80\xA8" "b", VK_RETURN, {ssShift}, "a\xE2\x80\xA8" "b\r\nc"},
  };
  for (const auto& c : cases) {
    Control->SetText(c.Stored);
    Type(VK_END, {ssCtrl}, "");
    Type(c.Key, c.Shift, "c");
    EXPECT_EQ(Control->Text(), c.Expected) << c.Typed;
  }
}

// A line of 5000 letters is shown in two parts, the second from position
// 4097 on: the break between them is no line break of the text.
TEST_F(MemoTest, ALongLineShownInPartsStaysOneLine)
{
  const std::string line(5000, 'x');
  Control->SetText(line + "\nend");
  EXPECT_EQ(Control->Text(), line + "\nend");

  // Typing at either side of the break keeps it out of the text.
  MoveTo(4096);
  TypeText(Form.get(), "y");
  MoveTo(4098);
  TypeText(Form.get(), "z");
  EXPECT_EQ(Control->Text(), line.substr(0, 4096) + "yz" + line.substr(4096) + "\r\nend");

  // Deleting the break joins what it parted; Enter there is a line break.
  Control->SetText(line);
  MoveTo(4097);
  Type(VK_BACK, {}, "");
  EXPECT_EQ(Control->Text(), line);
  TypeText(Form.get(), "\n");
  EXPECT_EQ(Control->Text(), line.substr(0, 4096) + "\r\n" + line.substr(4096));
}

TEST_F(EditTest, AnEditedEditGivesWhatItShowsWithoutALengthLimit)
{
  Control->SetText("C:\\\xFF.xls");
  EXPECT_EQ(Control->Text(), "C:\\\xFF.xls");
  Type(VK_END, {}, "x");
  EXPECT_EQ(Control->Text(), "C:\\\xEF\xBF\xBD.xlsx");

  const std::string path(40000, 'p');
  Control->SetText(path);
  EXPECT_EQ(Control->Text(), path);
  Type(VK_END, {}, "q");
  EXPECT_EQ(Control->Text(), path + "q");
}

// Bold Times New Roman, as the settings windows' headers and letters have it.
class LabelTest : public testing::Test {
protected:
  void SetUp() override { Form.reset(NewForm<TForm>(nullptr)); }
  TLabel* Make(const std::string& caption, int width)
  {
    auto* label = new TLabel(Form.get());
    label->SetParent(Form.get());
    label->SetBounds(0, 0, width, 19);
    if (width != 0)
      label->SetAutoSize(false);
    label->SetCaption(caption);
    label->Font()->SetName("Times New Roman");
    label->Font()->SetHeight(-16);
    label->Font()->SetStyle({fsBold});
    return label;
  }
  static QFont Shown(TLabel* label) { return vcl::WidgetOf(label)->font(); }
  static double Advance(const QFont& font, TLabel* label) { return QFontMetricsF(font).horizontalAdvance(vcl::ToQString(label->Caption())); }
  static bool Narrowed(TLabel* label) { return Shown(label).stretch() != QFont::AnyStretch && Shown(label).stretch() < 100; }

  std::unique_ptr<TForm> Form;
};

TEST_F(LabelTest, ATextKeepsItsFontsWidthWhereItsAdvanceFits)
{
  for (const char* caption : {"Code", "Title", "Link File Name", "Hide", "M", "W", "Y"}) {
    TLabel* sized = Make(caption, 0);
    EXPECT_FALSE(Narrowed(sized)) << caption;
    EXPECT_GE(sized->Width(), Advance(Shown(sized), sized)) << caption;
    TLabel* roomy = Make(caption, sized->Width());
    EXPECT_FALSE(Narrowed(roomy)) << caption;
  }
}

// Narrowed only as far as the text needs: one percent wider would not fit.
TEST_F(LabelTest, ATextWiderThanItsLabelIsNarrowedUntilItFits)
{
  const struct {
    const char* Caption;
    int Width;
  } cases[] = {{"Link File Name", 104}, {"Y", 10}, {"W", 15}, {"Code", 30}};
  for (const auto& c : cases) {
    TLabel* label = Make(c.Caption, c.Width);
    ASSERT_TRUE(Narrowed(label)) << c.Caption;
    EXPECT_LE(Advance(Shown(label), label), c.Width) << c.Caption;
    QFont wider = Shown(label);
    wider.setStretch(wider.stretch() + 1);
    EXPECT_GT(Advance(wider, label), c.Width) << c.Caption;
  }
  // Given room, or a text that fits, it has its own width again.
  TLabel* label = Make("Link File Name", 104);
  label->SetWidth(200);
  EXPECT_FALSE(Narrowed(label));
  label->SetWidth(20);
  label->SetCaption("I");
  EXPECT_FALSE(Narrowed(label));
}

}
