#include "Extensions/NamedColor.h"

#include <gtest/gtest.h>

namespace {

QPalette paletteWith(const QColor& window, const QColor& text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xC0));
    return palette;
}

} // namespace

TEST(NamedColor, LabelShadesAreTheTextColourFadingInOrder)
{
    for (const QPalette& palette : { paletteWith(Qt::white, Qt::black), paletteWith(Qt::black, Qt::white) }) {
        const QColor text = palette.color(QPalette::WindowText);
        qreal previousAlpha = 1.1;
        for (const NamedColor name :
            { NamedColor::Label, NamedColor::SecondaryLabel, NamedColor::TertiaryLabel, NamedColor::QuaternaryLabel }) {
            const QColor color = namedColor(name, palette);
            EXPECT_EQ(color.rgb(), text.rgb());
            EXPECT_LT(color.alphaF(), previousAlpha);
            previousAlpha = color.alphaF();
        }
    }
}

TEST(NamedColor, AccentAndBackgroundsComeFromThePalette)
{
    const QPalette palette = paletteWith(Qt::white, Qt::black);
    EXPECT_EQ(namedColor(NamedColor::Accent, palette), QColor(0x30, 0x60, 0xC0));
    EXPECT_EQ(namedColor(NamedColor::TextBackground, palette), palette.color(QPalette::Base));
    EXPECT_EQ(namedColor(NamedColor::SelectedText, palette), palette.color(QPalette::HighlightedText));
}

TEST(NamedColor, TintsKeepTheirHueAndBrightenOnDark)
{
    const QPalette light = paletteWith(Qt::white, Qt::black);
    const QPalette dark = paletteWith(QColor(0x20, 0x20, 0x20), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_FALSE(isDarkPalette(light));
    EXPECT_TRUE(isDarkPalette(dark));
    for (const NamedColor tint : { NamedColor::Red, NamedColor::Orange, NamedColor::Blue, NamedColor::Indigo }) {
        const QColor onLight = namedColor(tint, light);
        const QColor onDark = namedColor(tint, dark);
        EXPECT_NE(onLight, onDark);
        EXPECT_NEAR(onLight.hslHueF(), onDark.hslHueF(), 0.05);
        EXPECT_GE(onDark.lightness(), onLight.lightness());
    }
}
