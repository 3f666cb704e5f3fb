/*
 * Keeps pictures of one size. Add draws each picture onto a new list-sized bitmap of zero pixels,
 * so a larger one is cut and a smaller one padded, and GetBitmap draws a stored picture onto the
 * caller's bitmap.
 */
#include "platform/vcl/ImageList.h"

#include "platform/rtl/Exception.h"

RTL_CLASS_IMPL(TImageList, TComponent)

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

// Clearing the pictures keeps every stored one the list's size.
void TImageList::SetSize(int width, int height)
{
  FWidth = width;
  FHeight = height;
  FImages.clear();
}

int TImageList::Add(const TBitmap& image)
{
  TBitmap& added = *FImages.emplace_back(std::make_unique<TBitmap>());
  std::vector<std::uint32_t> clear(static_cast<std::size_t>(FWidth * FHeight), 0);
  added.SetPixels(FWidth, FHeight, std::move(clear));
  added.Draw(0, 0, image);
  return Count() - 1;
}

int TImageList::AddMasked(const TBitmap& image, TColor transparent)
{
  TRgb rgb = ColorToRgb(transparent);
  // The colour as an opaque pixel: pure red gives 0xFFFF0000. Only pixels equal to it, alpha
  // included, become 0.
  std::uint32_t key = 0xFF000000u | (static_cast<std::uint32_t>(rgb.Red) << 16) | (static_cast<std::uint32_t>(rgb.Green) << 8) |
                      static_cast<std::uint32_t>(rgb.Blue);
  TBitmap masked;
  std::vector<std::uint32_t> pixels = image.Pixels();
  for (std::uint32_t& p : pixels)
    if (p == key)
      p = 0;
  masked.SetPixels(image.Width(), image.Height(), std::move(pixels));
  return Add(masked);
}

int TImageList::AddXpm(const char* const* xpm)
{
  TBitmap image;
  image.LoadFromXpm(xpm);
  return Add(image);
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const
{
  // An index out of range throws rather than reading past FImages.
  if (index < 0 || index >= Count())
    throw Exception("Invalid image list index");
  bitmap->SetSize(FWidth, FHeight);
  bitmap->Draw(0, 0, *FImages[static_cast<std::size_t>(index)]);
}
