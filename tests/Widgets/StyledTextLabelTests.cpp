// One line of styled text, painted by the label or by lists from a line they measured once.
#include "Widgets/StyledTextLabel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

// Lists paint a metadata line measured once: it must give the very pixels of the line painted afresh, in
// every font size, place and pixel density a row may have, runs of other weights and colours included.
TEST(StyledTextLabel, AMeasuredLinePaintsThePixelsOfTheLinePaintedAfresh)
{
    StyledText line(QStringLiteral("Text"));
    line.append(StyledText(QStringLiteral(" • ")));
    line.append(StyledRun{ .text = QStringLiteral("1,024 characters"),
        .color = NamedColor::Accent,
        .weight = QFont::Bold,
        .pixelSize = {},
        .link = {} });
    line.append(StyledText(QStringLiteral(" • 3 minutes ago — AV fi مرحبا")));
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    for (const qreal ratio : { 1.0, 2.0 }) {
        for (const qreal points : { 7.65, 9.35, 11.05, 13.6 }) {
            for (const QRectF rect : { QRectF(84, 63, 500, 15), QRectF(0.5, 3, 500, 14), QRectF(84, 8, 120, 17) }) {
                SCOPED_TRACE(testing::Message() << ratio << "x, " << points << " pt, at " << rect.left() << ","
                                                << rect.top() << ", " << rect.width() << " wide");
                QFont font;
                font.setPointSizeF(points);
                const auto paint = [&](const std::function<void(QPainter&)>& draw) {
                    QImage image(QSize(600, 90) * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    draw(painter);
                    return image;
                };
                const QImage afresh = paint([&](QPainter& painter) {
                    StyledTextLabel::paintLine(painter, line, rect, font, palette, Qt::darkGray);
                });
                const StyledTextLabel::MeasuredLine measured = StyledTextLabel::measureLine(line, font, rect.width());
                EXPECT_TRUE(afresh == paint([&](QPainter& painter) {
                    StyledTextLabel::paintLine(painter, measured, rect, palette, Qt::darkGray);
                }));
                // A line that was not cut is the same at any width it fits (lists keep it while a row's buttons
                // narrow the row), and one that was cut is cut at the width it fits.
                EXPECT_EQ(measured.elided, rect.width() < 300);
                if (!measured.elided) {
                    const auto fitting = StyledTextLabel::measureLine(line, font, std::ceil(measured.naturalWidth));
                    EXPECT_FALSE(fitting.elided);
                    EXPECT_TRUE(afresh == paint([&](QPainter& painter) {
                        StyledTextLabel::paintLine(painter, fitting, rect, palette, Qt::darkGray);
                    }));
                    EXPECT_TRUE(StyledTextLabel::measureLine(line, font, measured.naturalWidth - 2).elided);
                }
            }
        }
    }
}
