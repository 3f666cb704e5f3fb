#pragma once

// Platform code only: the stand-in faces for the fonts that the forms ask for.

#include <string>

#include <QFont>

namespace vcl {

// The font for a face asked for by name at a pixel height. For the faces that
// the forms name, the fallbacks are chosen by their metrics at that height:
// the first installed face of a like kind whose line is no taller than the
// named face's, at its own width, then a Traditional Chinese face whose line
// fits the same height and does not lower the baseline; so a text laid out
// for the named face fits its control's height, in Latin and Chinese
// letters. Other names are left to the system's substitution.
QFont ChosenFont(const std::string& name, int pixels, bool bold);

// The font for one line of text in room pixels: font itself where the text's
// advance fits, as the layouts size their texts; else font narrowed until it
// does, down to half its width.
QFont FittedFont(QFont font, const QString& text, int room);

}
