/*
 * Keeps in QPixmapCache the picture a style draws for a widget. It is keyed by kind, size, pixel
 * ratio, option state and direction, the style's address, the background and every palette colour.
 * A hit returns the stored picture; a miss fills a new one with the background, runs draw with the
 * widget's text colour and font, and stores it.
 */
#include "platform/vcl/LookCache.h"

#include <QByteArray>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

namespace vcl {

QPixmap CachedLook(const QString& kind, const QWidget* widget, const QStyleOption& option, QColor background,
                   const std::function<void(QPainter&)>& draw)
{
  QString key = QStringLiteral("look:%1:%2x%3@%4:%5:%6:%7:%8")
                    .arg(kind)
                    .arg(widget->width())
                    .arg(widget->height())
                    .arg(widget->devicePixelRatio())
                    .arg(quint64(option.state))
                    .arg(int(option.direction))
                    .arg(quintptr(widget->style()))
                    .arg(background.rgba(), 0, 16);
  QByteArray colours;
  // Every colour of every group and role goes into the key, so palettes that differ anywhere get
  // different pictures.
  colours.reserve(int(QPalette::NColorGroups) * int(QPalette::NColorRoles) * int(sizeof(QRgb)));
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const QRgb colour = option.palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba();
      colours.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    }
  key += QLatin1Char(':') + QLatin1String(colours.toHex());
  QPixmap look;
  if (QPixmapCache::find(key, &look))
    return look;
  look = QPixmap(widget->size() * widget->devicePixelRatio());
  look.setDevicePixelRatio(widget->devicePixelRatio());
  look.fill(background);
  QPainter painter(&look);
  painter.setPen(widget->palette().color(widget->foregroundRole()));
  painter.setFont(widget->font());
  draw(painter);
  painter.end();
  QPixmapCache::insert(key, look);
  return look;
}

}
