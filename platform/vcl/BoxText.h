#pragma once

#include <string>

#include <QString>

namespace vcl {

// The text of a message box as it is shown: whole up to 64 K characters (a
// path of some kilobytes is laid out in a few milliseconds); a longer one (a
// stored value of a megabyte) shows its beginning and its end around an
// ellipsis, since laying out all of it would hold the program for seconds.
QString BoxText(const std::string& text);

}
