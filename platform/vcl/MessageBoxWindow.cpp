/*
 * Shows BoxText's form of the message, strips BoxBreak from copies taken out of it, and on show
 * reports itself as a dialog frame and can centre itself on the primary screen.
 */
#include "platform/vcl/MessageBoxWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include "platform/vcl/BoxText.h"
#include "platform/vcl/DialogFrame.h"

namespace vcl {

TMessageBoxWindow::TMessageBoxWindow(Icon icon, const QString& title, const std::string& text, bool screenCentred)
    : QMessageBox(icon, title, BoxText(text)), FScreenCentred(screenCentred)
{
  // Text selected in the box and copied reads as it shows, without the
  // places to break a line.
  QClipboard* clipboard = QGuiApplication::clipboard();
  connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
    // Only a copy that holds BoxBreak and is found in the box's text is rewritten. Setting it
    // changes the clipboard again, but the new text has no BoxBreak, so it stops there.
    if (QString copied = clipboard->text(mode); copied.contains(BoxBreak) && this->text().contains(copied))
      clipboard->setText(copied.remove(BoxBreak), mode);
  });
}

void TMessageBoxWindow::showEvent(QShowEvent* event)
{
  QMessageBox::showEvent(event);
  TellDialogFrame(this);
  if (QScreen* screen = QGuiApplication::primaryScreen(); screen && FScreenCentred) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}
