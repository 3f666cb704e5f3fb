#pragma once

#include "platform/vcl/ButtonGlyph.h"
#include "platform/vcl/Control.h"

// A button with a raised face that takes no focus, with a glyph beside its
// caption (ButtonGlyph.h).
class TSpeedButton : public TControl, public TButtonGlyph {
  RTL_CLASS(TSpeedButton)

public:
  explicit TSpeedButton(TComponent* AOwner);

protected:
  void TextChanged() override;
  bool WidgetEvent(QObject* target, QEvent* event) override;
};
