#pragma once

#include <string>

#include <QChar>
#include <QString>

namespace vcl {

// A place where a box may break a line, shown as nothing.
inline constexpr QChar BoxBreak{0x200B};

// The text of a message box as it is shown: whole up to 64 K characters (a
// path of some kilobytes is laid out in a few milliseconds); a longer one (a
// stored value of a megabyte) shows its beginning and its end around an
// ellipsis, since laying out all of it would hold the program for seconds.
// Qt breaks a box's lines between words only and cuts a word wider than the
// box at its edge, where a path is one word: BoxBreak stands after a path's
// separators and within any long run without a blank, so the box wraps it.
QString BoxText(const std::string& text);

}
