#pragma once

// Platform code only: pictures of what the style draws for a control, kept
// by all that the drawing depends on, so that controls that look alike (the
// 26 slot indicators, every job window's bar at rest) are drawn once and
// copied.

#include <functional>

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QStyleOption;
class QWidget;

namespace vcl {

// The picture of widget's whole rectangle that draw paints over background,
// for a widget of its size, style and device pixel ratio in the state,
// direction and palette of option; what else the drawing depends on goes in
// kind. A solid background makes the picture what draw paints over it on
// the screen.
QPixmap CachedLook(const QString& kind, const QWidget* widget, const QStyleOption& option, QColor background,
                   const std::function<void(QPainter&)>& draw);

}
