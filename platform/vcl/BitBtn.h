#pragma once

#include "platform/vcl/Button.h"
#include "platform/vcl/ButtonGlyph.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkClose };

// A push button with a glyph. Its kinds bring their caption and glyph: OK
// (modal result 1, default), Cancel (modal result 2, Escape clicks it) and
// Close ("&Close"; a click closes its form instead of raising OnClick).
// Glyph and caption are laid out by Margin and Spacing (ButtonGlyph.h).
class TBitBtn : public TButton, public TButtonGlyph {
  RTL_CLASS(TBitBtn)

public:
  explicit TBitBtn(TComponent* AOwner);

  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind kind);
  void Click() override;

protected:
  bool WidgetEvent(QObject* target, QEvent* event) override;

private:
  TBitBtnKind FKind = bkCustom;
};
