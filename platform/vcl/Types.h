/*
 * Holds the value types shared by the controls: a bit set over small enumerations, used for shift
 * states and font styles; the layout, closing and frame enumerations; modal results; colours in
 * the stored encoding; handler signatures; and a rectangle. Everything here is plain data except
 * ColorToRgb, which resolves system colours.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Object.h"
#include "platform/wintypes/WinTypes.h"

using Word = std::uint16_t;

// A small set of enumeration values, as the original's set types.
template <class E>
class TSet {
public:
  TSet() = default;
  // Each listed value is included, and duplicates change nothing: {ssShift, ssShift} equals
  // {ssShift}.
  TSet(std::initializer_list<E> values)
  {
    for (E v : values)
      Include(v);
  }
  bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  void Include(E v) { FBits |= Bit(v); }
  void Exclude(E v) { FBits &= ~Bit(v); }
  bool Empty() const { return FBits == 0; }
  // Returns the set so that inclusions chain: s << ssShift << ssCtrl.
  TSet& operator<<(E v)
  {
    Include(v);
    return *this;
  }
  // Two sets are equal when they hold exactly the same values.
  bool operator==(const TSet&) const = default;

private:
  // Each value is one bit of a 32-bit word, so enumeration values must be below 32; ssCtrl, which
  // is 2, is the bit with value 4.
  static std::uint32_t Bit(E v) { return 1u << static_cast<unsigned>(v); }
  std::uint32_t FBits = 0;
};

enum TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle };
using TShiftState = TSet<TShiftStateValue>;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// alNone keeps the bounds it is given; Realign lays out the others in the order top, bottom, left,
// right, then client.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter };
// bsSizeable: a resizable frame with minimise, maximise and close boxes;
// bsDialog: a fixed size with a close box only.
enum TFormBorderStyle { bsSizeable, bsDialog };
enum TBevelCut { bvNone, bvLowered, bvRaised };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// Colours as the original stores them: 0x00BBGGRR for fixed colours, the high
// bit set plus an index for the system's own colours.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;
// Only the sign bit marks a system colour, and the low bits are its index, so clBtnFace is the
// sign bit plus 15 and has to go through ColorToRgb before it can be drawn.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnText = clSystemColor | 18;

// The red, green and blue parts of a colour, system colours resolved.
struct TRgb {
  int Red;
  int Green;
  int Blue;
};
// Handles both kinds of colour; ToQColor passes every colour through it.
TRgb ColorToRgb(TColor color);

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  // Sizes are differences of edges: {10, 0, 30, 5} is 20 wide and 5 high, and a size is negative
  // when the edges cross.
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
