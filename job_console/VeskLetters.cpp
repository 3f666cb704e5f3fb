#include "job_console/VeskLetters.h"

namespace quorvex {

namespace {
struct TDesignedPlace {
  char Letter;
  int Left;
  int Top;
};

// Letters whose window is designed elsewhere than the base window; every
// other letter keeps the base position.
constexpr TDesignedPlace DesignedPlaces[] = {
    {'A', 413, 526},
};
}

std::string VeskClassName(char letter) { return std::string("TFormVesk") + letter; }

void ApplyVeskLetterDesign(TFormVesk& form, char letter)
{
  form.SetCaption(std::string("FormVesk") + letter);
  for (const TDesignedPlace& place : DesignedPlaces)
    if (place.Letter == letter)
      form.SetBounds(place.Left, place.Top, form.Width(), form.Height());
}

}
