// The baseline of the console's start: a bare Qt program showing one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QLabel label("FormZembrio");
  label.show();
  return app.exec();
}
