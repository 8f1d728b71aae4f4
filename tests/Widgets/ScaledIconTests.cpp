// Runs with QT_SCALE_FACTOR=2: every icon is drawn at twice its size in pixels.
#include "Widgets/SymbolIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

// Set while the program loads, before the shared test main creates the application.
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");

} // namespace

TEST(ScaledIcons, AreDrawnAtTheScreensPixelDensity)
{
    ASSERT_TRUE(scaled);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    for (const QString& name : { QStringLiteral("trash"), QStringLiteral("bolt"), QStringLiteral("star.fill") }) {
        const QPixmap pixmap = symbolIcon(name).pixmap(QSize(16, 16));
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << name.toStdString();
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << name.toStdString();
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16)) << name.toStdString();
    }

    // Shown in a label, the drawing uses every pixel of its 32 x 32.
    QLabel label;
    label.setPixmap(symbolIcon(QStringLiteral("bolt")).pixmap(QSize(16, 16)));
    label.resize(16, 16);
    const QImage shown = label.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(32, 32));
    // A 16-pixel image stretched to 32 pixels repeats every pixel in pairs of columns; a 32-pixel one does not.
    bool pairedColumnsOnly = true;
    for (int y = 0; y < shown.height() && pairedColumnsOnly; ++y) {
        for (int x = 0; x + 1 < shown.width(); x += 2) {
            pairedColumnsOnly = pairedColumnsOnly && shown.pixel(x, y) == shown.pixel(x + 1, y);
        }
    }
    EXPECT_FALSE(pairedColumnsOnly);
}
