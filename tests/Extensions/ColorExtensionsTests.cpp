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
