/*
 * Drawing helpers shared by history row painters: a medium-weight placeholder font, vertically
 * centred text, outlined number boxes, sizes fitted into a box, and icons drawn through a cache of
 * pictures. IconPictures keys each picture by icon, size, device pixel ratio and mode, so a change
 * in any of them renders a new picture.
 */
#include "HistoryRow/HistoryRowPainting.h"

#include "HistoryRow/WrappedText.h"

#include <QPainter>

#include <memory>

namespace HistoryRowPainting {

QFont placeholderFont(const QFont& font)
{
    QFont medium = font;
    medium.setWeight(QFont::Medium);
    return medium;
}

void drawCentredText(QPainter& painter, const WrappedText& text, const QRect& area, const QColor& color)
{
    painter.setPen(color);
    // Left-aligned and vertically centred: 30-pixel-high text in a 40-pixel area starts 5 pixels
    // down.
    text.draw(painter, QPoint(area.left(), area.top() + (area.height() - text.height()) / 2));
}

void drawNumberBox(
    QPainter& painter, const QRect& box, int number, const QFont& font, const QColor& outline, const QColor& text)
{
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel outline on whole pixels rather than across two.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
}

QSize fittedInside(const QSize& picture, const QSize& box)
{
    // Only shrinks: a picture already inside the box keeps its size, while 400×100 into 100×100
    // becomes 100×25.
    if (picture.width() <= box.width() && picture.height() <= box.height()) {
        return picture;
    }
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QRect leftCentred(const QRect& area, const QSize& size)
{
    return QRect(QPoint(area.left(), area.top() + (area.height() - size.height()) / 2), size);
}

void IconPictures::draw(QPainter& painter, const QIcon& icon, const QRect& rect, QIcon::Mode mode)
{
    // A painter with no device counts as ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const Key key{ icon.cacheKey(), rect.size(), ratio, mode };
    const QPixmap* picture = m_pictures.object(key);
    if (!picture) {
        // The icon paints itself on a clear picture of the rectangle's pixels: drawing that picture over a row
        // blends the very pixels the icon would have blended there.
        auto made = std::make_unique<QPixmap>(rect.size() * ratio);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        QPainter onPicture(made.get());
        icon.paint(&onPicture, QRect(QPoint(0, 0), rect.size()), Qt::AlignCenter, mode);
        onPicture.end();
        picture = made.get();
        m_pictures.insert(key, made.release());
    }
    painter.drawPixmap(rect.topLeft(), *picture);
}

} // namespace HistoryRowPainting
