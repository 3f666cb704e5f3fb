// The baseline of the job windows: a bare Qt QMdiArea that opens a native
// subwindow on each Ctrl and letter and tiles them all again, as the console
// docks and tiles a job window on each.
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
class TBareArea : public QMdiArea {
protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    if (!(event->modifiers() & Qt::ControlModifier) || event->key() < Qt::Key_A || event->key() > Qt::Key_Z)
      return QMdiArea::keyPressEvent(event);
    auto* window = new QWidget;
    window->winId();
    QMdiSubWindow* frame = addSubWindow(window);
    frame->setWindowTitle(QString("Window ") + QChar(event->key()));
    frame->resize(640, 480);
    frame->show();
    tileSubWindows();
  }
};
}

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  TBareArea area;
  area.resize(1024, 690);
  area.show();
  return app.exec();
}
