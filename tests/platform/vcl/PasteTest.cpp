#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <xcb/xcb.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Memo.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/support/FormDriver.h"

// Ctrl+V on a real display of this binary's own, whose clipboard another
// client owns or nobody: a display's clipboard is one for every process on
// it, so no other test may share it.
namespace {

// A client of its own connection that owns the display's CLIPBOARD and
// answers requests for it from a thread: with the targets it offers and
// their data, or, offering none, refusing every request (TARGETS included).
class TClipboardOwner {
public:
  using TOffers = std::vector<std::pair<std::string, std::string>>;

  explicit TClipboardOwner(TOffers offers) : FConnection(xcb_connect(nullptr, nullptr)), FOffers(std::move(offers))
  {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    FWindow = xcb_generate_id(FConnection);
    xcb_create_window(FConnection, 0, FWindow, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, 0, nullptr);
    FClipboard = Atom("CLIPBOARD", FConnection);
    FTargets = Atom("TARGETS", FConnection);
    FStop = Atom("STOP_OWNING", FConnection);
    xcb_set_selection_owner(FConnection, FWindow, FClipboard, XCB_CURRENT_TIME);
    xcb_flush(FConnection);
    FAnswering = std::thread([this] { Answer(); });
  }
  ~TClipboardOwner()
  {
    // The answering thread ends at a message of ours to its window.
    xcb_client_message_event_t stop{};
    stop.response_type = XCB_CLIENT_MESSAGE;
    stop.format = 32;
    stop.window = FWindow;
    stop.type = FStop;
    xcb_send_event(FConnection, 0, FWindow, 0, reinterpret_cast<const char*>(&stop));
    xcb_flush(FConnection);
    FAnswering.join();
    xcb_disconnect(FConnection);
  }
  TClipboardOwner(const TClipboardOwner&) = delete;
  TClipboardOwner& operator=(const TClipboardOwner&) = delete;

  // Makes the clipboard have no owner, whoever had it.
  static void Clear()
  {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_set_selection_owner(c, XCB_NONE, Atom("CLIPBOARD", c), XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
  }

private:
  void Answer()
  {
    std::vector<std::pair<xcb_atom_t, const std::string*>> offered;
    for (const auto& [target, data] : FOffers)
      offered.emplace_back(Atom(target, FConnection), &data);
    while (xcb_generic_event_t* event = xcb_wait_for_event(FConnection)) {
      const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_CLIENT_MESSAGE && reinterpret_cast<xcb_client_message_event_t*>(event)->type == FStop)
        return;
      if (type != XCB_SELECTION_REQUEST)
        continue;
      const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
      xcb_selection_notify_event_t notify{};
      notify.response_type = XCB_SELECTION_NOTIFY;
      notify.time = request->time;
      notify.requestor = request->requestor;
      notify.selection = request->selection;
      notify.target = request->target;
      notify.property = XCB_NONE;
      if (request->target == FTargets && !offered.empty()) {
        std::vector<xcb_atom_t> targets{FTargets};
        for (const auto& o : offered)
          targets.push_back(o.first);
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM,
                            32, uint32_t(targets.size()), targets.data());
        notify.property = request->property;
      }
      for (const auto& [target, data] : offered)
        if (request->target == target) {
          xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, target, 8,
                              uint32_t(data->size()), data->data());
          notify.property = request->property;
        }
      xcb_send_event(FConnection, 0, request->requestor, 0, reinterpret_cast<const char*>(&notify));
      xcb_flush(FConnection);
    }
  }

  xcb_connection_t* FConnection;
  TOffers FOffers;
  xcb_window_t FWindow = 0;
  xcb_atom_t FClipboard = 0;
  xcb_atom_t FTargets = 0;
  xcb_atom_t FStop = 0;
  std::thread FAnswering;
};

// The form's memo and edit each get Ctrl+V at the end of their text, with
// the clipboard as the case leaves it.
class PasteTest : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    UseOwnDisplay();
    Application->Initialize();
  }
  static void TearDownTestSuite() { Application->Shutdown(); }

  void SetUp() override
  {
    Form.reset(NewForm<TForm>(nullptr));
    Memo = new TMemo(Form.get());
    Memo->SetParent(Form.get());
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetTop(100);
    Form->Show();
  }
  // Each control's text after Ctrl+V at the end of "ab".
  std::vector<std::string> Pasted()
  {
    std::vector<std::string> texts;
    for (TWinControl* control : {static_cast<TWinControl*>(Memo), static_cast<TWinControl*>(Edit)}) {
      control->SetText("ab");
      control->SetFocus();
      PressKey(Form.get(), VK_END);
      PressKey(Form.get(), 'V', {ssCtrl});
      texts.push_back(control->Text());
    }
    return texts;
  }

  std::unique_ptr<TForm> Form;
  TMemo* Memo = nullptr;
  TEdit* Edit = nullptr;
};

// The clipboard's change reaches Qt as an event: wait for it, so that Qt
// asks the new owner.
void ChangeClipboard(const std::function<void()>& change)
{
  QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  change();
  ASSERT_TRUE(changed.wait(30000)) << "the clipboard's change did not reach the application";
}

// The cases run one after another in one test, each leaving the clipboard
// to the next.
TEST_F(PasteTest, CtrlVTakesTheClipboardsTextOnly)
{
  TClipboardOwner::Clear();
  EXPECT_EQ(Pasted(), (std::vector<std::string>{"ab", "ab"})) << "no owner";
  const struct {
    const char* Owner;
    TClipboardOwner::TOffers Offers;
    std::vector<std::string> Expected;
  } cases[] = {
      {"an owner that refuses every target", {}, {"ab", "ab"}},
      {"an owner of a picture only", {{"image/png", "\x89PNG"}}, {"ab", "ab"}},
      {"an owner of text", {{"UTF8_STRING", "c\xC3\xA9"}}, {"abc\xC3\xA9", "abc\xC3\xA9"}},
  };
  std::unique_ptr<TClipboardOwner> owner;
  for (const auto& c : cases) {
    ChangeClipboard([&] { owner = std::make_unique<TClipboardOwner>(c.Offers); });
    EXPECT_EQ(Pasted(), c.Expected) << c.Owner;
  }
  ChangeClipboard([&] { owner = std::make_unique<TClipboardOwner>(TClipboardOwner::TOffers{{"UTF8_STRING", "c\nd"}}); });
  EXPECT_EQ(Pasted().front(), "abc\r\nd") << "the memo's lines are joined by CR LF";
}

}
