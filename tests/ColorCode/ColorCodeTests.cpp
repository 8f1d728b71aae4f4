#include "ColorCode/ColorCode.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <array>
#include <cmath>
#include <limits>

using namespace ColorCode;

namespace {

struct Rgba {
    double red;
    double green;
    double blue;
    double alpha;
};

// Channels of a parsed colour, compared loosely: QColor keeps 16-bit (or half-float) channels.
void expectChannels(const QColor& color, const Rgba& expected, const QString& context)
{
    constexpr double tolerance = 1e-3;
    EXPECT_NEAR(color.redF(), expected.red, tolerance) << qPrintable(context);
    EXPECT_NEAR(color.greenF(), expected.green, tolerance) << qPrintable(context);
    EXPECT_NEAR(color.blueF(), expected.blue, tolerance) << qPrintable(context);
    EXPECT_NEAR(color.alphaF(), expected.alpha, tolerance) << qPrintable(context);
}

} // namespace

TEST(ColorCodeType, RawValuesAreOneAndEightToFourteen)
{
    for (int raw = -1; raw <= 16; ++raw) {
        const auto type = colorCodeTypeFromRawValue(raw);
        EXPECT_EQ(type.has_value(), raw == 1 || (raw >= 8 && raw <= 14)) << raw;
        if (type) {
            EXPECT_EQ(rawValue(*type), raw);
        }
    }
    EXPECT_EQ(colorCodeTypeFromRawValue(11), ColorCodeType::cssRGBa);
}

TEST(ParseColorCode, AcceptsEveryNotation)
{
    struct Case {
        const char* text;
        Rgba expected;
    };
    const double orangeGreen = 128 / 255.0;
    const Case cases[] = {
        { "  #FF8000\n", { 1, orangeGreen, 0, 1 } },
        { "\t#ff8000 \r\n", { 1, orangeGreen, 0, 1 } },
        { "#ff800080", { 1, orangeGreen, 0, 128 / 255.0 } },
        { "#abc", { 0xaa / 255.0, 0xbb / 255.0, 0xcc / 255.0, 1 } },
        { "#aabbcc", { 0xaa / 255.0, 0xbb / 255.0, 0xcc / 255.0, 1 } },
        { "rgb(255,0,0)", { 1, 0, 0, 1 } },
        { "rgb( 255 ,0,  0   )", { 1, 0, 0, 1 } },
        { "rgb(300,0,0)", { 300 / 255.0, 0, 0, 1 } },
        { "rgb(999,999,999)", { 999 / 255.0, 999 / 255.0, 999 / 255.0, 1 } },
        { "rgba(0,0,0,0.5)", { 0, 0, 0, 0.5 } },
        { "rgba(0,0,0,.5)", { 0, 0, 0, 0.5 } },
        { "rgba( 10 , 20 , 30 , 1 )", { 10 / 255.0, 20 / 255.0, 30 / 255.0, 1 } },
        { "hsl(120,100%,50%)", { 0, 1, 0, 1 } },
        { "hsl(0,0%,0%)", { 0, 0, 0, 1 } },
        { "hsl(0, 0%, 100%)", { 1, 1, 1, 1 } },
        { "hsla(240,100%,50%,0.25)", { 0, 0, 1, 0.25 } },
        { "hsl(360,100%,50%)", { 1, 0, 0, 1 } },
        { "red", { 1, 0, 0, 1 } },
        { "RED", { 1, 0, 0, 1 } },
        { "rEd", { 1, 0, 0, 1 } },
        { "RebeccaPurple", { 0x66 / 255.0, 0x33 / 255.0, 0x99 / 255.0, 1 } },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto color = parseColorCode(text);
        ASSERT_TRUE(color.has_value()) << c.text;
        expectChannels(*color, c.expected, text);
    }
}

TEST(ParseColorCode, RefusesTextThatIsNotExactlyOneCode)
{
    const char* const texts[] = {
        "",
        "   ",
        "#FF8000;",
        "color: #FF8000",
        "#ff80",
        "#ff80000",
        "#ff8000800",
        "#ggg",
        "FF8000",
        "RGB(255,0,0)",
        "rgb (255,0,0)",
        "rgb(255,0,0,)",
        "rgb(1000,0,0)",
        "rgb(255,0)",
        "rgb(\t255,0,0)",
        "rgb(-1,0,0)",
        "rgb(1.5,0,0)",
        "rgba(0,0,0,0.5.1)",
        "rgba(0,0,0,.)",
        "rgba(0,0,0)",
        "hsl(120,100,50)",
        "hsl(120,100%,50)",
        "hsla(0,0%,0%,1..0)",
        "hsl(1000,0%,0%)",
        "grey",
        "darkgrey",
        "darkslategrey",
        "dimgrey",
        "lightgrey",
        "lightslategrey",
        "slategrey",
        "dark red",
        "notacolor",
        "red1",
        "re-d",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(parseColorCode(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST(ParseColorCode, GraySpellingsParse)
{
    for (const char* text :
        { "gray", "darkgray", "darkslategray", "dimgray", "lightgray", "lightslategray", "slategray" }) {
        EXPECT_TRUE(parseColorCode(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST(ParseColorCode, BlackFromHslHasNoSaturation)
{
    const auto black = parseColorCode(QStringLiteral("hsl(0,0%,0%)"));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->hsvSaturationF(), 0.0f);
    EXPECT_EQ(black->valueF(), 0.0f);
}

TEST(ParseColorCode, KeepsChannelsAboveOneButClampsAlpha)
{
    const auto bright = parseColorCode(QStringLiteral("rgb(300,0,0)"));
    ASSERT_TRUE(bright);
    EXPECT_GT(bright->redF(), 1.0f);
    // A code names only colours within 0..255, so the bright red is written as the brightest red there is.
    EXPECT_EQ(formatColorCode(ColorCodeType::cssRGB, *bright), QStringLiteral("rgb(255,0,0)"));
    EXPECT_EQ(formatColorCode(ColorCodeType::hex, *bright), QStringLiteral("#ff0000"));

    const auto opaque = parseColorCode(QStringLiteral("rgba(0,0,0,50)"));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->alphaF(), 1.0f);
}

TEST(MatchColorCode, GivesComponentsAsWrittenWithoutClamping)
{
    using Model = ColorComponents::Model;
    struct Case {
        const char* text;
        ColorCodeType type;
        ColorComponents expected;
    };
    const Case cases[] = {
        { "#ff800080", ColorCodeType::hexWithAlpha, { 1, 128 / 255.0, 0, 128 / 255.0, Model::rgb } },
        { "#f0a", ColorCodeType::shortHex, { 1, 0, 10 / 15.0, 1, Model::rgb } },
        { "rgb(300,0,0)", ColorCodeType::cssRGB, { 300 / 255.0, 0, 0, 1, Model::rgb } },
        { "rgba(0,0,0,50)", ColorCodeType::cssRGBa, { 0, 0, 0, 50, Model::rgb } },
        { "rgba(0,0,0,0.5)", ColorCodeType::cssRGBa, { 0, 0, 0, 0.5, Model::rgb } },
        { "hsl(120,100%,50%)", ColorCodeType::cssHSL, { 120 / 360.0, 1, 0.5, 1, Model::hsl } },
        { "hsla(90,250%,0.5%,7)", ColorCodeType::cssHSLa, { 0.25, 2.5, 0.005, 7, Model::hsl } },
        { "Teal", ColorCodeType::cssKeyword, { 0, 128 / 255.0, 128 / 255.0, 1, Model::rgb } },
    };
    for (const auto& c : cases) {
        const auto components = matchColorCode(QString::fromLatin1(c.text), c.type);
        ASSERT_TRUE(components) << c.text;
        EXPECT_DOUBLE_EQ(components->first, c.expected.first) << c.text;
        EXPECT_DOUBLE_EQ(components->second, c.expected.second) << c.text;
        EXPECT_DOUBLE_EQ(components->third, c.expected.third) << c.text;
        EXPECT_DOUBLE_EQ(components->alpha, c.expected.alpha) << c.text;
        EXPECT_EQ(components->model, c.expected.model) << c.text;
    }
}

TEST(MatchColorCode, MatchesOnlyItsOwnNotationAndTheWholeText)
{
    EXPECT_FALSE(matchColorCode(QStringLiteral("#abc"), ColorCodeType::hex));
    EXPECT_FALSE(matchColorCode(QStringLiteral("#aabbcc"), ColorCodeType::hexWithAlpha));
    EXPECT_FALSE(matchColorCode(QStringLiteral("rgba(0,0,0,1)"), ColorCodeType::cssRGB));
    EXPECT_FALSE(matchColorCode(QStringLiteral(" #aabbcc"), ColorCodeType::hex));
    EXPECT_FALSE(matchColorCode(QStringLiteral("#aabbcc\n"), ColorCodeType::hex));
    EXPECT_FALSE(matchColorCode(QStringLiteral("grey"), ColorCodeType::cssKeyword));
}

TEST(FormatColorCode, WritesPureRedInEveryNotation)
{
    const QColor red = QColor::fromRgbF(1, 0, 0, 1);
    const std::pair<ColorCodeType, const char*> cases[] = {
        { ColorCodeType::hex, "#ff0000" },
        { ColorCodeType::hexWithAlpha, "#ff0000ff" },
        { ColorCodeType::shortHex, "#f00" },
        { ColorCodeType::cssRGB, "rgb(255,0,0)" },
        { ColorCodeType::cssRGBa, "rgba(255,0,0,1)" },
        { ColorCodeType::cssHSL, "hsl(0,100%,50%)" },
        { ColorCodeType::cssHSLa, "hsla(0,100%,50%,1)" },
        { ColorCodeType::cssKeyword, "red" },
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(formatColorCode(type, red), QString::fromLatin1(expected)) << expected;
    }
}

TEST(FormatColorCode, WritesEachParsedCodeBackUnchanged)
{
    const std::pair<ColorCodeType, const char*> cases[] = {
        { ColorCodeType::hex, "#ff8000" },
        { ColorCodeType::hexWithAlpha, "#12345678" },
        { ColorCodeType::shortHex, "#abc" },
        { ColorCodeType::cssRGB, "rgb(12,34,56)" },
        { ColorCodeType::cssRGBa, "rgba(12,34,56,0.25)" },
        { ColorCodeType::cssRGBa, "rgba(0,0,0,0.3)" },
        { ColorCodeType::cssRGBa, "rgba(0,0,0,0)" },
        { ColorCodeType::cssHSL, "hsl(210,50%,40%)" },
        { ColorCodeType::cssHSLa, "hsla(300,75%,20%,0.125)" },
        { ColorCodeType::cssKeyword, "teal" },
        { ColorCodeType::cssKeyword, "rebeccapurple" },
    };
    for (const auto& [type, code] : cases) {
        const QString text = QString::fromLatin1(code);
        const auto color = parseColorCode(text);
        ASSERT_TRUE(color) << code;
        EXPECT_EQ(formatColorCode(type, *color), text) << code;
    }
}

TEST(FormatColorCode, KeywordIsTheFirstRowWithTheValue)
{
    EXPECT_EQ(formatColorCode(ColorCodeType::cssKeyword, QColor(0x00FFFF)), QStringLiteral("aqua"));
    EXPECT_EQ(formatColorCode(ColorCodeType::cssKeyword, QColor(0xFF00FF)), QStringLiteral("fuchsia"));
    EXPECT_EQ(formatColorCode(ColorCodeType::cssKeyword, QColor(0x808080)), QStringLiteral("gray"));
    EXPECT_FALSE(formatColorCode(ColorCodeType::cssKeyword, QColor(0x7F7F7F)));
}

TEST(FormatColorCode, GreysHaveHueZero)
{
    const QColor greys[] = { QColor(0x7F7F7F), QColor(Qt::white), QColor(Qt::black), QColor::fromHsvF(0.5f, 0, 0.5f),
        QColor::fromHslF(0.75f, 0, 0.25f) };
    for (const QColor& grey : greys) {
        const auto hsl = formatColorCode(ColorCodeType::cssHSL, grey);
        ASSERT_TRUE(hsl) << qPrintable(grey.name());
        EXPECT_TRUE(hsl->startsWith(QStringLiteral("hsl(0,0%,"))) << qPrintable(*hsl);
        EXPECT_TRUE(formatColorCode(ColorCodeType::cssHSLa, grey)->startsWith(QStringLiteral("hsla(0,0%,")));
    }
}

TEST(FormatColorCode, RoundsHalvesAwayFromZero)
{
    // Half-float channels hold 0.5 exactly: 127.5 must round up.
    const QColor exact = QColor::fromRgbF(0.5f, 1.5f, 0.0f);
    ASSERT_EQ(exact.spec(), QColor::ExtendedRgb);
    EXPECT_EQ(formatColorCode(ColorCodeType::hex, exact), QStringLiteral("#80ff00"));
    EXPECT_EQ(
        formatColorCode(ColorCodeType::cssRGB, QColor::fromRgbF(0.5f, 0.5f, 0.5f)), QStringLiteral("rgb(128,128,128)"));
}

TEST(FormatColorCode, GivesNoTextForColoursWithoutAWellFormedCode)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const QColor colours[] = { QColor(), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f), QColor::fromRgbF(infinity, 0, 0) };
    for (const QColor& colour : colours) {
        for (const ColorCodeType type : allColorCodeTypes) {
            EXPECT_FALSE(formatColorCode(type, colour)) << rawValue(type) << " spec " << colour.spec();
        }
    }
}

// Channels outside 0..1 (extended RGB, or codes such as rgb(256,256,0) and hsl(0,150%,50%)) are written as
// the nearest colour a code can name: what is written reads back as that clamped colour, never another.
TEST(FormatColorCode, OutOfRangeColoursReadBackAsTheClampedColour)
{
    struct Case {
        const char* name;
        QColor colour;
        QColor clamped;
    };
    const Case cases[] = {
        { "rgb(256,256,0)", *parseColorCode(QStringLiteral("rgb(256,256,0)")), QColor(255, 255, 0) },
        { "rgb(999,0,128)", *parseColorCode(QStringLiteral("rgb(999,0,128)")), QColor(255, 0, 128) },
        { "hsl(0,150%,50%)", *parseColorCode(QStringLiteral("hsl(0,150%,50%)")), QColor(255, 0, 0) },
        { "extended 1.2, -0.3, 0.5", QColor::fromRgbF(1.2f, -0.3f, 0.5f), QColor::fromRgbF(1, 0, 0.5f) },
        { "red of 2", QColor::fromRgbF(2.0f, 0, 0), QColor(255, 0, 0) },
        { "all negative", QColor::fromRgbF(-1, -2, -0.5f, 0.5f), QColor::fromRgbF(0, 0, 0, 0.5f) },
    };
    // How far a channel may move in each notation: a hundredth of a turn or a percent for HSL, a
    // fifteenth for short hex, nothing beyond 8-bit rounding for the others.
    const auto tolerance = [](ColorCodeType type) {
        if (type == ColorCodeType::shortHex) {
            return 17.0 / 255;
        }
        return type == ColorCodeType::cssHSL || type == ColorCodeType::cssHSLa ? 0.02 : 0.5 / 255 + 1e-3;
    };
    for (const Case& c : cases) {
        for (const ColorCodeType type : allColorCodeTypes) {
            const auto code = formatColorCode(type, c.colour);
            if (type == ColorCodeType::cssKeyword && !code) {
                continue;
            }
            ASSERT_TRUE(code) << c.name << " type " << rawValue(type);
            const auto back = parseColorCode(*code);
            ASSERT_TRUE(back) << c.name << " wrote " << qPrintable(*code);
            const QString context = QStringLiteral("%1 wrote %2").arg(QLatin1String(c.name), *code);
            for (const auto& [read, wanted] : { std::pair{ back->redF(), c.clamped.redF() },
                     std::pair{ back->greenF(), c.clamped.greenF() }, std::pair{ back->blueF(), c.clamped.blueF() } }) {
                EXPECT_NEAR(read, wanted, tolerance(type)) << qPrintable(context);
            }
        }
    }
}

// Saturation and lightness follow from red, green and blue, on both sides of half lightness.
TEST(FormatColorCode, WritesHslFromRedGreenAndBlue)
{
    const std::pair<QColor, const char*> cases[] = {
        { QColor::fromRgbF(1, 0, 0), "hsl(0,100%,50%)" },
        { QColor::fromRgbF(0.5f, 0.5f, 0.5f), "hsl(0,0%,50%)" },
        { QColor::fromRgbF(1, 1, 1), "hsl(0,0%,100%)" },
        { QColor::fromRgbF(0.2f, 0.4f, 0.6f), "hsl(210,50%,40%)" },
        { QColor::fromRgbF(0.9f, 0.8f, 0.7f), "hsl(30,50%,80%)" },
    };
    for (const auto& [color, code] : cases) {
        EXPECT_EQ(formatColorCode(ColorCodeType::cssHSL, color), QString::fromLatin1(code)) << qPrintable(color.name());
    }
}
