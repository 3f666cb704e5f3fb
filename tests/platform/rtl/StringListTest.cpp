/*
 * Tests TStringList: SetText splitting text into lines, Text joining lines back together, objects
 * attached to lines without being owned, and the range checks on indexes. The parameterised cases
 * cover each kind of line break, each named after its TLineCase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace {

// Name becomes the suffix of the generated test's name.
struct TLineCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Lines;
};

class StringListText : public testing::TestWithParam<TLineCase> {};

}

TEST_P(StringListText, SplitsIntoLines)
{
  TStringList list;
  // A line added before SetText is expected to be gone afterwards, so SetText replaces the list
  // instead of appending.
  list.Add("left over");
  list.SetText(GetParam().Text);
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i)
    lines.push_back(list.Strings(i));
  EXPECT_EQ(lines, GetParam().Lines);
}

// CR, LF and CRLF each end one line. LF followed by CR counts as two breaks. A final break does
// not open another line.
INSTANTIATE_TEST_SUITE_P(
    Breaks, StringListText,
    testing::Values(TLineCase{"Empty", "", {}},
                    TLineCase{"OneLineNoBreak", "TFormVeskQ", {"TFormVeskQ"}},
                    TLineCase{"FinalCrLfOpensNoLine", "TFormVeskQ\r\n", {"TFormVeskQ"}},
                    TLineCase{"CrLf", "a\r\nb\r\nc", {"a", "b", "c"}},
                    TLineCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    TLineCase{"LoneLf", "a\nb\n", {"a", "b"}},
                    TLineCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    TLineCase{"EmptyLinesKept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
                    TLineCase{"BreakAlone", "\r\n", {""}},
                    TLineCase{"Mixed", "one\rtwo\nthree\r\nfour", {"one", "two", "three", "four"}},
                    TLineCase{"Utf8", "目錄\r\n設定", {"目錄", "設定"}}),
    [](const testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.Name); });

TEST(StringList, TextEndsEveryLineWithCrLf)
{
  TStringList list;
  EXPECT_EQ(list.Text(), "");
  EXPECT_EQ(list.Add("TFormVeskQ"), 0);
  EXPECT_EQ(list.Text(), "TFormVeskQ\r\n");
  EXPECT_EQ(list.Add(""), 1);
  EXPECT_EQ(list.Add("DSN=x"), 2);
  EXPECT_EQ(list.Text(), "TFormVeskQ\r\n\r\nDSN=x\r\n");
  // Because the final CRLF opens no line, the round trip gives the same three lines.
  list.SetText(list.Text());
  EXPECT_EQ(list.Count(), 3);
}

TEST(StringList, KeepsObjectsWithoutOwningThem)
{
  // item is declared outside the list's scope, so it must still be usable after Clear and after
  // the list is destroyed.
  TComponent item(nullptr);
  {
    TStringList list;
    EXPECT_EQ(list.AddObject("item", &item), 0);
    list.Add("plain");
    EXPECT_EQ(list.Objects(0), &item);
    EXPECT_EQ(list.Objects(1), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.AddObject("again", &item);
  }
  item.SetName("StillAlive");
  EXPECT_EQ(item.Name(), "StillAlive");
}

TEST(StringList, IndexOutOfRangeIsAnError)
{
  TStringList list;
  list.Add("a");
  // Reading above or below the range raises an Exception.
  EXPECT_THROW(list.Strings(1), Exception);
  EXPECT_THROW(list.Objects(-1), Exception);
  list.SetStrings(0, "b");
  EXPECT_EQ(list.Strings(0), "b");
}
