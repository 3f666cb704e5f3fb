#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Types.h"

// A font asked for by name and pixel height; Height may be given negative, as
// the original's character heights are, and means the same pixel size.
class TFont : public TPersistent {
public:
  TFont() = default;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name);
  int Height() const { return FHeight; }
  void SetHeight(int height);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);
  void Assign(const TFont& other);

  // Raised after every change; the control that owns the font applies it.
  TNotifyEvent OnChange;

private:
  void Changed();

  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
};

// A picture of 32-bit pixels 0xAARRGGBB, rows from the top. Pixels come from
// XPM text (the system draws its glyphs as XPM) or are set one by one.
class TBitmap : public TPersistent {
public:
  TBitmap() = default;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  // Keeps the pixels inside the new size; new pixels are opaque white.
  void SetSize(int width, int height);
  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t argb);
  const std::vector<std::uint32_t>& Pixels() const { return FPixels; }
  void SetPixels(int width, int height, std::vector<std::uint32_t> pixels);
  // Replaces the picture by an XPM image ("None" is transparent).
  void LoadFromXpm(const char* const* xpm);
  void Assign(const TBitmap& other);
  // Draws source through its alpha over this picture with its top left at (x, y).
  void Draw(int x, int y, const TBitmap& source);

  // Raised after every change; a button showing the bitmap repaints.
  TNotifyEvent OnChange;

private:
  void Changed();

  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FPixels;
};
