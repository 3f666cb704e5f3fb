#pragma once

#include <memory>

#include "platform/rtl/StringList.h"
#include "platform/vcl/WinControl.h"

// A list of text items, each with an object beside it. The items are a
// TStringList; the list shows whatever it holds when it is drawn.
class TListBox : public TWinControl {
  RTL_CLASS(TListBox)

public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  TStringList* Items() { return &FItems; }
  // The selected item, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height) { FItemHeight = height; }

private:
  TStringList FItems;
  int FItemHeight = 13;
};
