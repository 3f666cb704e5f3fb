#pragma once

#include <string>
#include <vector>

class TForm;

// Measures the texts of a form's layout in the fonts its controls show: every
// label's and button's caption, and a Latin and a Chinese line in every memo
// and edit, against its control. Gives one line for each text that does not
// fit, saying by how much; none when all fit.
std::vector<std::string> TextsThatDoNotFit(TForm& form);

// The texts of a form's labels and buttons that show narrower than their
// font's own width although at that width their advance fits the control:
// one line for each, with its stretch; none when every text keeps its width
// or needs the narrowing.
std::vector<std::string> TextsNarrowedThatFit(TForm& form);
