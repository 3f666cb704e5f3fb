#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <xcb/xcb.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/support/FormDriver.h"

// What a window manager (openbox, on a display of this binary's own) is told
// of our windows' frames and what it lets the user do with them.
namespace {

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

std::vector<std::uint32_t> Property(QWidget* window, const std::string& name)
{
  xcb_connection_t* c = QtConnection();
  const TReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(window->winId()), Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32)
    return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The actions the window manager allows, by name without "_NET_WM_ACTION_",
// once it manages the window.
std::set<std::string> AllowedActions(QWidget* window)
{
  std::vector<std::uint32_t> atoms;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(atoms = Property(window, "_NET_WM_ALLOWED_ACTIONS")).empty(); }, 30000))
      << "the window manager did not take the window";
  std::set<std::string> names;
  xcb_connection_t* c = QtConnection();
  for (std::uint32_t atom : atoms) {
    const TReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr),
                                                  &std::free);
    const std::string name(xcb_get_atom_name_name(reply.get()), size_t(xcb_get_atom_name_name_length(reply.get())));
    names.insert(name.substr(name.rfind('_') + 1));
  }
  return names;
}

// Motif hints: functions and decorations (flags 3), move and close, a
// border, a title and a window menu: nothing to resize, minimise or maximise.
const std::vector<std::uint32_t> DialogHints{3, 4 | 32, 2 | 8 | 16, 0, 0};

class DialogFrameTest : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    UseOwnDisplay();
    Application->Initialize();
    StartWindowManager();
  }
  static void TearDownTestSuite() { Application->Shutdown(); }
};

// A dialog form (the path picker's border) may be moved and closed only; a
// sizeable form keeps all the manager gives.
TEST_F(DialogFrameTest, ADialogFormIsMovedAndClosedOnly)
{
  std::unique_ptr<TForm> dialog(NewForm<TForm>(nullptr));
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBounds(100, 100, 461, 374);
  dialog->Show();
  EXPECT_EQ(Property(vcl::WidgetOf(dialog.get()), "_MOTIF_WM_HINTS"), DialogHints);
  const std::set<std::string> allowed = AllowedActions(vcl::WidgetOf(dialog.get()));
  EXPECT_TRUE(allowed.contains("CLOSE"));
  EXPECT_TRUE(allowed.contains("MOVE"));
  for (const char* action : {"RESIZE", "HORZ", "VERT"})
    EXPECT_FALSE(allowed.contains(action)) << action;

  std::unique_ptr<TForm> sizeable(NewForm<TForm>(nullptr));
  sizeable->SetBounds(300, 300, 400, 300);
  sizeable->Show();
  EXPECT_NE(Property(vcl::WidgetOf(sizeable.get()), "_MOTIF_WM_HINTS"), DialogHints);
  const std::set<std::string> all = AllowedActions(vcl::WidgetOf(sizeable.get()));
  for (const char* action : {"CLOSE", "MINIMIZE", "RESIZE", "HORZ", "VERT"})
    EXPECT_TRUE(all.contains(action)) << action;
}

TEST_F(DialogFrameTest, MessageBoxesAreMovedAndClosedOnly)
{
  for (bool confirmation : {false, true}) {
    SCOPED_TRACE(confirmation ? "confirmation" : "message");
    AnswerMessageBox(confirmation ? "&Yes" : "OK", [](const TMessageBoxSeen&) {
      QWidget* box = QApplication::activeModalWidget();
      EXPECT_EQ(Property(box, "_MOTIF_WM_HINTS"), DialogHints);
      const std::set<std::string> allowed = AllowedActions(box);
      EXPECT_TRUE(allowed.contains("CLOSE"));
      for (const char* action : {"RESIZE", "HORZ", "VERT"})
        EXPECT_FALSE(allowed.contains(action)) << action;
    });
    if (confirmation)
      MessageDlg("Create?", mtConfirmation, {mbYes, mbNo});
    else
      ShowMessage("C:\\data\\book.csv not exists !");
  }
}

}
