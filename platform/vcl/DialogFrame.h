#pragma once

// Platform code only: what a window manager is told of a dialog's frame.

class QWidget;

namespace vcl {

// Tells the window manager that window, a top-level window of a fixed size
// about to be shown, is framed as a dialog: a title bar with a close box, and
// it may be moved and closed but not resized, minimised or maximised. These
// are the Motif hints, which Qt sets from the window's flags alone and so
// lets the window be resized; without X11 there is nothing to tell. Call it
// once Qt made the window's native window, before that is mapped (from its
// show event): Qt sets its own hints whenever it makes the window anew.
void TellDialogFrame(QWidget* window);

}
