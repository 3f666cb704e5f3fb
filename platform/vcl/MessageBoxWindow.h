#pragma once

// Platform code only: the window of a message box.

#include <string>

#include <QMessageBox>

namespace vcl {

// A message box showing text as BoxText gives it (a copy of it has no
// BoxBreak), framed as a dialog under a window manager. Qt centres a box over
// the active window; one centred on the screen goes to the middle of the
// screen, frame included, once it knows its size.
class TMessageBoxWindow : public QMessageBox {
public:
  TMessageBoxWindow(Icon icon, const QString& title, const std::string& text, bool screenCentred = false);

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool FScreenCentred;
};

}
