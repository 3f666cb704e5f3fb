#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/vcl/Graphics.h"

// Pictures of one size (16 x 16 unless set), each drawn through its mask:
// the alpha of its pixels.
class TImageList : public TComponent {
  RTL_CLASS(TImageList)

public:
  explicit TImageList(TComponent* AOwner);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int width, int height);
  int Count() const { return static_cast<int>(FImages.size()); }
  // Adds a picture, cut or padded to the list's size; gives its index.
  int Add(const TBitmap& image);
  // Adds a picture whose pixels of the given colour are transparent.
  int AddMasked(const TBitmap& image, TColor transparent);
  int AddXpm(const char* const* xpm);
  // Makes bitmap the list's size and draws image index through its mask over
  // what the bitmap holds.
  void GetBitmap(int index, TBitmap* bitmap) const;

private:
  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};
