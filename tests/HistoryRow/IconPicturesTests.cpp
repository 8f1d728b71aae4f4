// Rows draw their applications' icons from kept pictures: the pixels must be those the icon paints itself, at
// either pixel density, in every mode, over any background, and a new icon must never show a kept picture.
#include "HistoryRow/HistoryRowPainting.h"
#include "Widgets/SymbolIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {

QIcon squareIcon(int side, const QColor& color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    return QIcon(pixmap);
}

QImage painted(qreal ratio, const std::function<void(QPainter&)>& draw)
{
    QImage image(QSize(60, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x33, 0x66, 0x99));
    QPainter painter(&image);
    draw(painter);
    return image;
}

} // namespace

TEST(IconPictures, DrawTheVeryPixelsTheIconPaintsAndFollowANewIcon)
{
    const struct {
        const char* what;
        QIcon icon;
    } icons[] = {
        { "a large picture scaled down", squareIcon(64, QColor(255, 0, 0, 180)) },
        { "a picture of the row's size, scaled up on a dense screen", squareIcon(18, Qt::green) },
        { "a drawing", symbolIcon(QStringLiteral("folder"), { QColor(0xFF, 0x95, 0x00) }) },
    };
    HistoryRowPainting::IconPictures pictures;
    const QRect rect(37, 11, 18, 18);
    for (const auto& [what, icon] : icons) {
        for (const qreal ratio : { 1.0, 2.0 }) {
            for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Selected }) {
                SCOPED_TRACE(testing::Message() << what << ", " << ratio << "x, mode " << int(mode));
                const QImage itself
                    = painted(ratio, [&](QPainter& painter) { icon.paint(&painter, rect, Qt::AlignCenter, mode); });
                for (int time = 0; time < 2; ++time) { // made, then from the kept picture
                    EXPECT_TRUE(
                        itself == painted(ratio, [&](QPainter& painter) { pictures.draw(painter, icon, rect, mode); }));
                }
            }
        }
    }
    // An application whose icon changes: the new icon is drawn, never the picture kept of the old one.
    const QIcon changed = squareIcon(64, Qt::blue);
    EXPECT_TRUE(painted(1.0, [&](QPainter& painter) { changed.paint(&painter, rect); })
        == painted(1.0, [&](QPainter& painter) { pictures.draw(painter, changed, rect); }));
}
