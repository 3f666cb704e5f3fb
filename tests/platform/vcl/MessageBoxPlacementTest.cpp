/*
 * Checks on a real display that MessageDlg centres a confirmation on the primary screen's
 * available area, not over the active 300 by 200 form at the origin. AnswerMessageBox reports the
 * box's frame and answers Yes.
 */
#include <memory>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"
#include "tests/support/FormDriver.h"

// On a real display, where Qt would put a box over the active window.
namespace {

TEST(MessageBoxPlacementTest, AConfirmationIsCentredOnTheScreenNotOverTheActiveWindow)
{
  std::unique_ptr<TForm> active(NewForm<TForm>(nullptr));
  active->SetBounds(0, 0, 300, 200);
  active->Show();
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  AnswerMessageBox("&Yes", [&](const TMessageBoxSeen& seen) {
    // The centre is the mean of the frame's edges; integer halving is why one pixel of slack is
    // allowed.
    EXPECT_NEAR((seen.Frame.Left + seen.Frame.Right) / 2, centre.x(), 1);
    EXPECT_NEAR((seen.Frame.Top + seen.Frame.Bottom) / 2, centre.y(), 1);
  });
  EXPECT_EQ(MessageDlg("Create?", mtConfirmation, {mbYes, mbNo}), mrYes);
}

}
