#pragma once

#include "platform/vcl/WinControl.h"

class TImageList;

// A bar for buttons, aligned to the top unless told otherwise; its children
// keep the places they are given.
class TToolBar : public TWinControl {
  RTL_CLASS(TToolBar)

public:
  explicit TToolBar(TComponent* AOwner);

  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* images) { FImages = images; }

private:
  TImageList* FImages = nullptr;
};
