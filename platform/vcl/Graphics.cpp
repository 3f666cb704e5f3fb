/*
 * Holds the font and bitmap value types and the colour conversion they use. Every setter, Assign
 * and Draw ends in Changed, which raises OnChange so the owning control can apply or repaint.
 * TBitmap keeps pixels as a row-major vector of ARGB words, indexed y * width + x; XPM loading
 * goes through QImage and the Qt bridge.
 */
#include "platform/vcl/Graphics.h"

#include <cassert>
#include <cstdlib>

#include <QImage>

#include "platform/vcl/QtBridge.h"

TRgb ColorToRgb(TColor color)
{
  // System colours map to a fixed table, any other system colour to one grey; plain colours take
  // the lowest byte first, then the next two.
  if (color & clSystemColor) {
    switch (color) {
    case clBackground: return {58, 110, 165};
    case clWindow: return {255, 255, 255};
    case clWindowText:
    case clBtnText: return {0, 0, 0};
    case clBtnFace: return {240, 240, 240};
    default: return {192, 192, 192};
    }
  }
  return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

void TFont::SetName(const std::string& name)
{
  // Raises OnChange even when the name is unchanged; the other setters do the same.
  FName = name;
  Changed();
}

void TFont::SetHeight(int height)
{
  FHeight = height;
  Changed();
}

void TFont::SetColor(TColor color)
{
  FColor = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style)
{
  FStyle = style;
  Changed();
}

// All four values are copied before the one Changed, so OnChange sees the whole new font.
void TFont::Assign(const TFont& other)
{
  FName = other.FName;
  FHeight = other.FHeight;
  FColor = other.FColor;
  FStyle = other.FStyle;
  Changed();
}

void TFont::Changed()
{
  if (OnChange)
    OnChange(this);
}

void TBitmap::SetSize(int width, int height)
{
  assert(width >= 0 && height >= 0 && "a bitmap size cannot be negative");
  // Resizing 4 x 4 to 2 x 6 keeps the left two columns of the first four rows; the other pixels
  // are opaque white.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
  for (int y = 0; y < std::min(height, FHeight); ++y)
    for (int x = 0; x < std::min(width, FWidth); ++x)
      pixels[static_cast<std::size_t>(y * width + x)] = Pixel(x, y);
  FWidth = width;
  FHeight = height;
  FPixels = std::move(pixels);
  Changed();
}

std::uint32_t TBitmap::Pixel(int x, int y) const
{
  // Bounds are checked only where assert is compiled in.
  assert(x >= 0 && y >= 0 && x < FWidth && y < FHeight && "pixel outside the bitmap");
  return FPixels[static_cast<std::size_t>(y * FWidth + x)];
}

void TBitmap::SetPixel(int x, int y, std::uint32_t argb)
{
  assert(x >= 0 && y >= 0 && x < FWidth && y < FHeight && "pixel outside the bitmap");
  FPixels[static_cast<std::size_t>(y * FWidth + x)] = argb;
  Changed();
}

void TBitmap::SetPixels(int width, int height, std::vector<std::uint32_t> pixels)
{
  assert(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) && "pixel count does not match the size");
  FWidth = width;
  FHeight = height;
  FPixels = std::move(pixels);
  Changed();
}

void TBitmap::LoadFromXpm(const char* const* xpm)
{
  QImage image(xpm);
  // A QImage that failed to read the XPM data is null.
  if (image.isNull())
    throw Exception("Invalid XPM image");
  vcl::SetBitmapFromImage(*this, image);
}

void TBitmap::Assign(const TBitmap& other)
{
  FWidth = other.FWidth;
  FHeight = other.FHeight;
  FPixels = other.FPixels;
  Changed();
}

void TBitmap::Draw(int left, int top, const TBitmap& source)
{
  for (int y = 0; y < source.FHeight; ++y)
    for (int x = 0; x < source.FWidth; ++x) {
      int tx = left + x, ty = top + y;
      if (tx < 0 || ty < 0 || tx >= FWidth || ty >= FHeight)
        continue;
      std::uint32_t s = source.Pixel(x, y);
      // Fully transparent source pixels leave the target as it is; fully opaque ones replace it.
      unsigned alpha = s >> 24;
      if (alpha == 0)
        continue;
      std::uint32_t& d = FPixels[static_cast<std::size_t>(ty * FWidth + tx)];
      if (alpha == 255) {
        d = s;
        continue;
      }
      auto mix = [&](int shift) {
        unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return ((sc * alpha + dc * (255 - alpha)) / 255) << shift;
      };
      // Source over target: at alpha 128 over an opaque pixel, outAlpha = 128 + 255 * 127 / 255 =
      // 255.
      unsigned outAlpha = alpha + ((d >> 24) * (255 - alpha)) / 255;
      d = (outAlpha << 24) | mix(16) | mix(8) | mix(0);
    }
  // Raised once after the whole picture is drawn, not per pixel.
  Changed();
}

void TBitmap::Changed()
{
  if (OnChange)
    OnChange(this);
}
