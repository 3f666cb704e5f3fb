#pragma once

#include <string>

#include <QString>

namespace vcl {

// The text of a message box as it is shown: a text too long to read in a box
// (a stored value of a megabyte) shows its beginning and its end around an
// ellipsis, since laying out all of it would hold the program for seconds.
QString BoxText(const std::string& text);

}
