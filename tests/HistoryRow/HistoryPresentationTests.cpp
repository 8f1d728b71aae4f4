// The kinds' icons every list draws and the link that selects a history.
#include "HistoryRow/HistoryPresentation.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

History history(ContentType type, const QString& title = {})
{
    History h;
    h.id = QUuid::createUuid();
    h.contentType = type;
    h.title = title;
    return h;
}

History withFiles(const std::optional<QStringList>& files)
{
    History h = history(ContentType::File);
    h.metadata.files = files;
    return h;
}

QColor centreOf(const QIcon& icon)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    return image.pixelColor(16, 18);
}

bool hasPixel(const QIcon& icon, const QColor& color)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgba()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(HistoryPresentation, FixedKindIconsAreMadeOnceColourIconsAreMadeAnew)
{
    const History plain = history(ContentType::PlainText);
    EXPECT_EQ(contentTypeIcon(plain).cacheKey(), contentTypeIcon(plain).cacheKey());
    EXPECT_FALSE(contentTypeIcon(plain).isNull());
    EXPECT_FALSE(contentTypeIcon(withFiles(std::nullopt)).isNull());

    const History red = history(ContentType::Color, "#ff0000");
    EXPECT_NE(contentTypeIcon(red).cacheKey(), contentTypeIcon(red).cacheKey());
}

TEST(HistoryPresentation, ColourIconsCarryTheCopiedColour)
{
    EXPECT_EQ(centreOf(contentTypeIcon(history(ContentType::Color, "#ff0000"))), QColor(Qt::red));
    const QIcon white = contentTypeIcon(history(ContentType::Color, "#ffffff"));
    EXPECT_EQ(centreOf(white), QColor(Qt::white));
    EXPECT_TRUE(hasPixel(white, QGuiApplication::palette().color(QPalette::Mid))) << "the white star sits on a disc";

    History fromMetadata = history(ContentType::Color, "not a colour");
    fromMetadata.metadata.color = "#00ff00";
    EXPECT_EQ(centreOf(contentTypeIcon(fromMetadata)), QColor(Qt::green));

    const QColor palette = centreOf(contentTypeIcon(history(ContentType::Color, "nothing")));
    EXPECT_NE(palette, QColor(Qt::red));
    EXPECT_NE(palette, QColor(Qt::green));
}

TEST(HistoryPresentation, EveryKindIconIsDrawnSharplyWithoutAnIconTheme)
{
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(QString());
    QIcon::setFallbackThemeName(QString());
    ASSERT_FALSE(QIcon::hasThemeIcon(QStringLiteral("text-x-generic")));
    const struct {
        const char* name;
        History history;
    } kinds[] = {
        { "data", history(ContentType::Data) },
        { "text", history(ContentType::PlainText) },
        { "link", history(ContentType::URL) },
        { "rich text", history(ContentType::RTF) },
        { "image", history(ContentType::Image) },
        { "sound file", withFiles(QStringList{ QStringLiteral("/tmp/song.mp3") }) },
        { "files", withFiles(QStringList{ QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.png") }) },
        { "no files", withFiles(std::nullopt) },
        { "colour", history(ContentType::Color, "#ff0000") },
    };
    for (const auto& kind : kinds) {
        const QIcon icon = contentTypeIcon(kind.history);
        // At a scale of 2 the icon has twice the pixels, drawn at that size, not a small picture enlarged.
        const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
        EXPECT_EQ(sharp.size(), QSize(64, 64)) << kind.name;
        const QImage image = sharp.toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                drawn += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 64) << kind.name;
    }
    // Kinds the desktop tells apart get drawings of their own.
    const QImage plainText = contentTypeIcon(history(ContentType::PlainText)).pixmap(32, 32).toImage();
    EXPECT_NE(contentTypeIcon(history(ContentType::URL)).pixmap(32, 32).toImage(), plainText);
    EXPECT_NE(contentTypeIcon(withFiles(QStringList{ QStringLiteral("/tmp/song.mp3") })).pixmap(32, 32).toImage(),
        contentTypeIcon(history(ContentType::Data)).pixmap(32, 32).toImage());
}

TEST(HistoryPresentation, DeepLinkCarriesTheIdInUpperCase)
{
    History h = history(ContentType::PlainText);
    h.id = QUuid("{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(deepLink(h).toString(), "quorvane://history/0F8FAD5B-D9CB-469F-A165-70867728950E");
}
