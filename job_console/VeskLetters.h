#pragma once

#include <string>
#include <string_view>

#include "job_console/Vesk.h"

namespace quorvex {

// The slot letters that have a base job window: all but Q, whose job window
// is the ADO one.
inline constexpr std::string_view VeskLetters = "ABCDEFGHIJKLMNOPRSTUVWXYZ";

// The class name of letter L's job window: "TFormVesk" + L.
std::string VeskClassName(char letter);
// Gives a newly built base job window the design of letter L: its design
// caption "FormVesk" + L and, where it differs from the base, its position.
void ApplyVeskLetterDesign(TFormVesk& form, char letter);

// The job window class of one slot letter: the base job window with that
// letter's design, a class of its own under the name "TFormVesk" + L.
template <char L>
class TFormVeskLetter : public TFormVesk {
  static_assert(VeskLetters.find(L) != std::string_view::npos, "no base job window for this letter");

public:
  explicit TFormVeskLetter(TComponent* AOwner) : TFormVesk(AOwner) { ApplyVeskLetterDesign(*this, L); }

  static const TMetaClass& StaticClass()
  {
    static const TMetaClass meta(VeskClassName(L), &TFormVesk::StaticClass(), MakeFactory<TFormVeskLetter>());
    return meta;
  }
  const TMetaClass& ClassType() const override { return StaticClass(); }
};

using TFormVeskA = TFormVeskLetter<'A'>;
using TFormVeskB = TFormVeskLetter<'B'>;
using TFormVeskC = TFormVeskLetter<'C'>;
using TFormVeskD = TFormVeskLetter<'D'>;
using TFormVeskE = TFormVeskLetter<'E'>;
using TFormVeskF = TFormVeskLetter<'F'>;
using TFormVeskG = TFormVeskLetter<'G'>;
using TFormVeskH = TFormVeskLetter<'H'>;
using TFormVeskI = TFormVeskLetter<'I'>;
using TFormVeskJ = TFormVeskLetter<'J'>;
using TFormVeskK = TFormVeskLetter<'K'>;
using TFormVeskL = TFormVeskLetter<'L'>;
using TFormVeskM = TFormVeskLetter<'M'>;
using TFormVeskN = TFormVeskLetter<'N'>;
using TFormVeskO = TFormVeskLetter<'O'>;
using TFormVeskP = TFormVeskLetter<'P'>;
using TFormVeskR = TFormVeskLetter<'R'>;
using TFormVeskS = TFormVeskLetter<'S'>;
using TFormVeskT = TFormVeskLetter<'T'>;
using TFormVeskU = TFormVeskLetter<'U'>;
using TFormVeskV = TFormVeskLetter<'V'>;
using TFormVeskW = TFormVeskLetter<'W'>;
using TFormVeskX = TFormVeskLetter<'X'>;
using TFormVeskY = TFormVeskLetter<'Y'>;
using TFormVeskZ = TFormVeskLetter<'Z'>;

}
