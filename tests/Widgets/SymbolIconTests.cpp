#include "Widgets/SymbolIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QPixmap>

namespace {

// The colour of the most opaque pixel: what the drawing is drawn in.
QColor inkOf(const QImage& image)
{
    QColor ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (!ink.isValid() || pixel.alpha() > ink.alpha()) {
                ink = pixel;
            }
        }
    }
    return ink;
}

class PaletteScope {
public:
    explicit PaletteScope(const QColor& text)
        : m_original(QApplication::palette())
    {
        QPalette palette = m_original;
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, text.lightness() > 128 ? Qt::black : Qt::white);
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_original); }

private:
    QPalette m_original;
};

} // namespace

TEST(SymbolIcon, EverySymbolOfTheTableHasABundledDrawingToFallBackOn)
{
    for (const SymbolIconName& row : symbolIconNames()) {
        const QString path = QStringLiteral(":/icons/theme/%1.svg").arg(row.themeName);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_FALSE(symbolIcon(row.symbol.toString()).isNull()) << row.symbol.toString().toStdString();
    }
    EXPECT_FALSE(symbolIcon(QStringLiteral("custom.append.page.badge.plus")).isNull());
    EXPECT_FALSE(themeIcon(QStringLiteral("application-exit")).isNull());
}

TEST(SymbolIcon, UnknownNamesGiveNoIcon)
{
    EXPECT_TRUE(symbolIcon(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_TRUE(symbolIcon(QStringLiteral("custom.missing")).isNull());
    EXPECT_TRUE(themeIcon(QStringLiteral("quorvane-no-such-icon")).isNull());
    EXPECT_EQ(themeIconNameForSymbol(QStringLiteral("trash")), QStringLiteral("edit-delete"));
    EXPECT_FALSE(themeIconNameForSymbol(QStringLiteral("no.such.symbol")));
}

TEST(SymbolIcon, BundledDrawingsFollowThePaletteWhenTheyAreDrawn)
{
    // Our own drawings: no theme has them.
    const QIcon icon = symbolIcon(QStringLiteral("bolt"));
    {
        PaletteScope dark(QColor(0xF0, 0xF0, 0xF0));
        EXPECT_EQ(inkOf(icon.pixmap(32, 32).toImage()).rgb(), QColor(0xF0, 0xF0, 0xF0).rgb());
    }
    {
        PaletteScope light(QColor(0x10, 0x10, 0x10));
        EXPECT_EQ(inkOf(icon.pixmap(32, 32).toImage()).rgb(), QColor(0x10, 0x10, 0x10).rgb());
    }
}

TEST(SymbolIcon, AColourAskedForIsTheColourDrawn)
{
    const QColor yellow(0xFF, 0xCC, 0x00);
    EXPECT_EQ(inkOf(symbolIcon(QStringLiteral("bolt.fill"), { yellow }).pixmap(24, 24).toImage()).rgb(), yellow.rgb());
    EXPECT_EQ(inkOf(symbolIcon(QStringLiteral("star.fill"), { Qt::red }).pixmap(24, 24).toImage()).rgb(),
        QColor(Qt::red).rgb());
    // A colour makes the bundled drawing win over a theme icon, so the colour is seen.
    EXPECT_EQ(inkOf(symbolIcon(QStringLiteral("trash"), { Qt::blue }).pixmap(24, 24).toImage()).rgb(),
        QColor(Qt::blue).rgb());
}

// Rows ask for their icons on every repaint: asked again, an icon is the one made before, with the renderings
// it keeps, yet a colour or palette asked for later is still the one drawn.
TEST(SymbolIcon, IconsAskedAgainAreKeptYetDrawTheirOwnColours)
{
    const QColor orange(0xFF, 0x95, 0x00);
    EXPECT_EQ(symbolIcon(QStringLiteral("folder"), { orange }).cacheKey(),
        symbolIcon(QStringLiteral("folder"), { orange }).cacheKey());
    EXPECT_EQ(inkOf(symbolIcon(QStringLiteral("folder"), { orange }).pixmap(24, 24).toImage()).rgb(), orange.rgb());
    EXPECT_EQ(
        inkOf(symbolIcon(QStringLiteral("folder"), { Qt::red }).pixmap(24, 24).toImage()).rgb(), QColor(Qt::red).rgb());
    for (const QColor text : { QColor(0xF0, 0xF0, 0xF0), QColor(0x10, 0x10, 0x10) }) {
        PaletteScope theme(text);
        EXPECT_EQ(inkOf(symbolIcon(QStringLiteral("bolt")).pixmap(32, 32).toImage()).rgb(), text.rgb());
    }
}
