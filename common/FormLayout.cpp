#include "common/FormLayout.h"

void SetFont(TControl* Control, const std::string& Name, int Pixels, TColor Color, bool Bold)
{
  // One change of the control's font, not one for each of its four parts:
  // each change applies the font to the control, and so to its children.
  TFont font;
  font.SetName(Name);
  font.SetHeight(-Pixels);
  font.SetColor(Color);
  font.SetStyle(Bold ? TFontStyles{fsBold} : TFontStyles{});
  Control->Font()->Assign(font);
}
