#include "common/FormLayout.h"

void SetFont(TControl* Control, const std::string& Name, int Pixels, TColor Color, bool Bold)
{
  TFont* font = Control->Font();
  font->SetName(Name);
  font->SetHeight(-Pixels);
  font->SetColor(Color);
  font->SetStyle(Bold ? TFontStyles{fsBold} : TFontStyles{});
}
