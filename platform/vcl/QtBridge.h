#pragma once

// The seam between our controls and Qt, for platform code only (vcl, winapi,
// and the tests that drive forms): conversions and lookups both ways.

#include <functional>
#include <string>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "platform/vcl/Types.h"

class QWidget;
class TBitmap;
class TComponent;
class TControl;
class TFont;
class TForm;

namespace vcl {

inline QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
QImage ToQImage(const TBitmap& bitmap);
void SetBitmapFromImage(TBitmap& bitmap, const QImage& image);
// A button glyph as shown: the first of its numGlyphs pictures side by side,
// with the colour of its bottom left pixel transparent.
QImage GlyphImage(const TBitmap& glyph, int numGlyphs);
// How many pictures a glyph holds side by side: width / height when that is
// a whole number from 1 to 4, else 1.
int GlyphCount(const TBitmap& glyph);

// The widget property that names the control owning the widget.
inline constexpr const char* ControlProperty = "vclControl";
// The control whose widget this is (not its children's), or nullptr.
TControl* ControlOf(const QWidget* widget);
QWidget* WidgetOf(const TControl* control);

// Virtual-key codes and shift states from Qt's keys and back.
Word VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(Word key);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift);

// The form whose handlers an event of this component counts as: the form the
// control sits on, or the nearest form among the owners.
TForm* HandlingForm(TComponent* sender);

// Draws what the windows have waiting to be drawn, and handles no other
// message: a pause of the GUI thread does so first.
void DrawPendingUpdates();

// Runs one event handler of sender's: while it runs, sender's form counts a
// handler on the stack (so a release waits), and an error it raises goes to
// Application->HandleException and ends the handler.
void RunEvent(TComponent* sender, const std::function<void()>& handler);

}
