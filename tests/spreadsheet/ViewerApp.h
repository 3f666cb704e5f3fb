#pragma once

class QApplication;

// The application object that the viewer's windows need, made once for the
// test program.
QApplication& ViewerApp();
