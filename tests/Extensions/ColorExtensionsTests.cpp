#include "Extensions/ColorExtensions.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

TEST(InvertedColor, InvertsRedGreenAndBlueAndKeepsAlpha)
{
    EXPECT_EQ(invertedColor(QColor(Qt::white)), QColor(Qt::black));
    EXPECT_EQ(invertedColor(QColor(Qt::black)), QColor(Qt::white));

    const QColor inverted = invertedColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_NEAR(inverted.redF(), 0.8, 1e-4);
    EXPECT_NEAR(inverted.greenF(), 0.6, 1e-4);
    EXPECT_NEAR(inverted.blueF(), 0.4, 1e-4);
    EXPECT_NEAR(inverted.alphaF(), 0.5, 1e-4);

    // Other colour models are inverted through their RGB form.
    EXPECT_EQ(invertedColor(QColor::fromHsv(0, 255, 255)).rgb(), QColor(0, 255, 255).rgb());
}

TEST(InvertedColor, GivesTheTextBackgroundForAColourWithoutRgbForm)
{
    EXPECT_EQ(invertedColor(QColor()), QGuiApplication::palette().color(QPalette::Base));
}

TEST(IsSimilarColor, SumsTheRgbDifferencesAndIgnoresAlpha)
{
    struct Case {
        QColor color;
        QColor other;
        bool similar;
    };
    const Case cases[] = {
        { QColor(Qt::white), QColor(Qt::white), true },
        { QColor(255, 0, 0, 255), QColor(255, 0, 0, 0), true },
        { QColor::fromRgbF(1, 1, 1), QColor::fromRgbF(0.96f, 0.96f, 1), true },
        { QColor::fromRgbF(1, 1, 1), QColor::fromRgbF(0.95f, 0.95f, 0.95f), false },
        { QColor(Qt::white), QColor(Qt::lightGray), false },
        { QColor(), QColor(Qt::white), false },
        { QColor(Qt::white), QColor(), false },
        { QColor(), QColor(), false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSimilarColor(c.color, c.other, 0.1), c.similar)
            << qPrintable(c.color.name(QColor::HexArgb)) << " " << qPrintable(c.other.name(QColor::HexArgb));
    }
}

TEST(ColorExtensions, GlyphsOnColouredSquaresStandOutByAtLeastThreeToOne)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::red, Qt::red), 1.0, 0.01);
    // White where it stands out enough, a dark glyph on light squares (orange, yellow).
    const struct {
        QColor square;
        bool white;
    } cases[] = {
        { QColor(0xFF3B30), true }, // red
        { QColor(0x5856D6), true }, // indigo
        { QColor(0x308CC6), true }, // a selection blue
        { QColor(0xFF9500), false }, // orange
        { QColor(0xFFCC00), false }, // yellow
        { QColor(Qt::white), false },
    };
    for (const auto& c : cases) {
        const QColor glyph = glyphColorOn(c.square);
        EXPECT_EQ(glyph == QColor(Qt::white), c.white) << c.square.name().toStdString();
        EXPECT_GE(contrastRatio(glyph, c.square), 3.0) << c.square.name().toStdString();
    }
}
