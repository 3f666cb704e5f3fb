#include "platform/vcl/BitBtn.h"

#include <QPixmap>
#include <QPushButton>

#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StockGlyphs.h"

RTL_CLASS_IMPL(TBitBtn, TButton)

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner)
{
  FGlyph.OnChange = [this](TObject*) {
    FNumGlyphs = vcl::GlyphCount(FGlyph);
    ShowGlyph();
  };
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
  FKind = kind;
  switch (kind) {
  case bkOK:
    SetCaption("OK");
    SetModalResult(mrOk);
    SetDefault(true);
    FGlyph.LoadFromXpm(vcl::OkGlyph);
    break;
  case bkCancel:
    SetCaption("Cancel");
    SetModalResult(mrCancel);
    SetCancel(true);
    FGlyph.LoadFromXpm(vcl::CancelGlyph);
    break;
  case bkClose:
    SetCaption("&Close");
    FGlyph.LoadFromXpm(vcl::CloseGlyph);
    break;
  case bkCustom:
    break;
  }
}

void TBitBtn::SetNumGlyphs(int count)
{
  FNumGlyphs = std::clamp(count, 1, 4);
  ShowGlyph();
}

void TBitBtn::ShowGlyph()
{
  auto* button = static_cast<QPushButton*>(Widget());
  QImage image = vcl::GlyphImage(FGlyph, FNumGlyphs);
  button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  button->setIconSize(image.isNull() ? QSize() : image.size());
}

void TBitBtn::Click()
{
  if (FKind == bkClose) {
    if (TForm* form = vcl::HandlingForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}
