#pragma once

#include <QApplication>

// The window system's application object of ours. It follows the delivery of
// each key press: Qt passes a press that a widget leaves unused on to the
// widget's parents, and our controls handle one delivery at one level only.
class TQtApplication : public QApplication {
public:
  TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override;

  // True the first time it is asked during the delivery of this key press,
  // which then counts as handled; false for the rest of that delivery. A
  // press that is delivered anew (the same event object sent again, or
  // another one at the same address) is asked about afresh.
  static bool ClaimKeyPress(const QEvent* event);
};
