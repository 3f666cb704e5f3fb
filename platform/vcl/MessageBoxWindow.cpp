#include "platform/vcl/MessageBoxWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/vcl/BoxText.h"
#include "platform/vcl/DialogFrame.h"

namespace vcl {

TMessageBoxWindow::TMessageBoxWindow(Icon icon, const QString& title, const std::string& text, bool screenCentred)
    : QMessageBox(icon, title, BoxText(text)), FScreenCentred(screenCentred)
{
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
