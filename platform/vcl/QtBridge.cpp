/*
 * Converts between our control layer and Qt: key codes and modifiers, with one shared table used
 * in both directions, colours, fonts, and bitmaps pixel by pixel, and the control stored on each
 * widget as a property. Glyph helpers cut the first picture from a strip and clear its background
 * colour. HandlingForm finds the form an event belongs to, and RunEvent uses it to bracket each
 * handler so that errors go to the application.
 */
#include "platform/vcl/QtBridge.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/FontChoice.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/HandlerScope.h"

namespace vcl {

namespace {
struct TKeyPair {
  int Qt;
  Word Vk;
};
// Keys outside the letter, digit and function ranges. Both directions search front to back and
// take the first match, so VK_TAB maps back to Key_Tab, not Key_Backtab, and VK_RETURN maps back
// to Key_Return, not Key_Enter.
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};
}

Word VirtualKeyFromQt(int qtKey)
{
  // Letters and digits have the same codes on both sides (Key_A is 'A'), so they pass through
  // unchanged.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<Word>(qtKey);
  // Function keys run consecutively on both sides: Key_F3 gives VK_F1 + 2.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<Word>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const TKeyPair& k : kKeys)
    if (k.Qt == qtKey)
      return k.Vk;
  // 0 means no virtual key; HandleKeyPress then treats the press as a character only, or ignores
  // it.
  return 0;
}

int QtKeyFromVirtualKey(Word key)
{
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return key;
  // Only the 24 codes from VK_F1 map back, matching Key_F1 to Key_F24.
  if (key >= VK_F1 && key < VK_F1 + 24)
    return Qt::Key_F1 + (key - VK_F1);
  for (const TKeyPair& k : kKeys)
    if (k.Vk == key)
      return k.Qt;
  return 0;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers)
{
  // Only Shift, Alt and Control carry over; other modifiers are dropped, and the mouse-button
  // members are never set here.
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier)
    shift.Include(ssShift);
  if (modifiers & Qt::AltModifier)
    shift.Include(ssAlt);
  if (modifiers & Qt::ControlModifier)
    shift.Include(ssCtrl);
  return shift;
}

Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift)
{
  Qt::KeyboardModifiers modifiers;
  if (shift.Contains(ssShift))
    modifiers |= Qt::ShiftModifier;
  if (shift.Contains(ssAlt))
    modifiers |= Qt::AltModifier;
  if (shift.Contains(ssCtrl))
    modifiers |= Qt::ControlModifier;
  return modifiers;
}

TControl* ControlOf(const QWidget* widget)
{
  if (!widget)
    return nullptr;
  // The property holds the control as an untyped pointer; a widget without it yields an invalid
  // variant, whose value<void*>() is nullptr.
  return static_cast<TControl*>(widget->property(ControlProperty).value<void*>());
}

QWidget* WidgetOf(const TControl* control) { return control ? control->Widget() : nullptr; }

QColor ToQColor(TColor color)
{
  TRgb rgb = ColorToRgb(color);
  return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

QFont ToQFont(const TFont& font)
{
  // Heights may be negative, so the magnitude is used, with 1 as the floor: -12 gives 12 and 0
  // gives 1. Bold goes into the font choice; the other styles are set on the result.
  QFont f = ChosenFont(font.Name(), std::max(1, std::abs(font.Height())), font.Style().Contains(fsBold));
  f.setItalic(font.Style().Contains(fsItalic));
  f.setUnderline(font.Style().Contains(fsUnderline));
  f.setStrikeOut(font.Style().Contains(fsStrikeOut));
  return f;
}

QImage ToQImage(const TBitmap& bitmap)
{
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      image.setPixel(x, y, bitmap.Pixel(x, y));
  return image;
}

void SetBitmapFromImage(TBitmap& bitmap, const QImage& source)
{
  // Converting first makes pixel() return ARGB32 values, the same layout that ToQImage writes
  // back.
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      pixels[static_cast<std::size_t>(y * image.width() + x)] = image.pixel(x, y);
  bitmap.SetPixels(image.width(), image.height(), std::move(pixels));
}


QImage GlyphImage(const TBitmap& glyph, int numGlyphs)
{
  if (glyph.Empty())
    return {};
  // The strip is split evenly, and a numGlyphs below 1 counts as 1. A 36 x 18 strip holding two
  // gives an 18-wide first picture.
  int width = glyph.Width() / std::max(1, numGlyphs);
  QImage image = ToQImage(glyph).copy(0, 0, width, glyph.Height());
  // Every pixel matching the bottom-left one becomes 0, which is fully transparent.
  QRgb transparent = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == transparent)
        image.setPixel(x, y, 0);
  return image;
}

int GlyphCount(const TBitmap& glyph)
{
  // A zero height, or a width that is not a multiple of the height, means a single picture.
  if (glyph.Height() == 0 || glyph.Width() % glyph.Height() != 0)
    return 1;
  int count = glyph.Width() / glyph.Height();
  // 36 x 18 gives 2; 90 x 18 gives 5, which is out of range, so 1.
  return count >= 1 && count <= 4 ? count : 1;
}

TForm* HandlingForm(TComponent* sender)
{
  if (auto* control = dynamic_cast<TControl*>(sender)) {
    // A control's parent chain is searched first, starting with the control itself; the owners are
    // tried only when that chain reaches no form.
    for (TControl* c = control; c; c = c->Parent())
      if (auto* form = dynamic_cast<TForm*>(c))
        return form;
  }
  for (TComponent* c = sender; c; c = c->Owner())
    if (auto* form = dynamic_cast<TForm*>(c))
      return form;
  return nullptr;
}

void DrawPendingUpdates()
{
  // Without an application object there is nothing to dispatch. Only posted update requests are
  // sent, so no input or timer is handled here.
  if (QCoreApplication::instance())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void RunEvent(TComponent* sender, const std::function<void()>& handler)
{
  // The scope stays open until the handler and any error handling have returned.
  THandlerScope scope(HandlingForm(sender));
  try {
    handler();
  } catch (const std::exception&) {
    try {
      // Only std::exception is caught; anything else leaves RunEvent after the scope has closed.
      Application->HandleException(sender);
    } catch (const std::exception&) {
      // An error handler that fails itself has nobody left to tell.
    }
  }
}

}
