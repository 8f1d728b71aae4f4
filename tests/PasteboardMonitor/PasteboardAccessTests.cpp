#include "Extensions/DataHashing.h"
#include "Extensions/PasteboardType.h"
#include "ImageFixtures.h"
#include "KeypressMonitor/PasteboardBackup.h"
#include "PasteboardMonitor/PasteboardAccess.h"
#include "Platform/Pasteboard/FakePasteboard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using ImageFixtures::pngBytes;

namespace {

const QString text(PasteboardType::string);
const QString rtf(PasteboardType::rtf);
const QString png(PasteboardType::png);
const QString url(PasteboardType::url);
const QString urlName(PasteboardType::urlName);
const QString fileURL(PasteboardType::fileURL);
const QString icns(PasteboardType::icns);
const QString color(PasteboardType::color);
const QString transient(PasteboardType::transient);
const QString rfhToken(PasteboardType::chromiumSourceRfhToken);
const QString chromiumURL(PasteboardType::chromiumSourceURL);

PasteboardItemData item(std::initializer_list<std::pair<QString, QByteArray>> entries)
{
    PasteboardItemData data;
    for (const auto& [type, bytes] : entries) {
        data.setData(type, bytes);
    }
    return data;
}

QByteArray colorBytes(quint16 r, quint16 g, quint16 b, quint16 a)
{
    const quint16 channels[4] = { r, g, b, a };
    return QByteArray(reinterpret_cast<const char*>(channels), sizeof channels);
}

} // namespace

TEST(ContentHash, CoversTypesAndDataInOrder)
{
    EXPECT_EQ(contentHash({}), sha256HexString({}));
    EXPECT_EQ(contentHash({ item({ { text, "hi" } }) }), sha256HexString(text.toUtf8() + "hi"));
    // Two copies that differ only in the browser's frame token hash alike.
    EXPECT_EQ(contentHash({ item({ { text, "hi" }, { rfhToken, "1" } }) }),
        contentHash({ item({ { text, "hi" }, { rfhToken, "2" } }) }));
    // An icon beside a file URL is left out; on its own it counts.
    EXPECT_EQ(contentHash({ item({ { fileURL, "file:///a" }, { icns, "icon" } }) }),
        contentHash({ item({ { fileURL, "file:///a" } }) }));
    EXPECT_NE(contentHash({ item({ { icns, "icon" } }) }), contentHash({ item({}) }));
    // A listed type without data still contributes its name.
    EXPECT_EQ(contentHash({ item({ { text, "" } }) }), sha256HexString(text.toUtf8()));
    EXPECT_NE(contentHash({ item({ { text, "a" } }), item({ { text, "b" } }) }),
        contentHash({ item({ { text, "b" } }), item({ { text, "a" } }) }));
}

TEST(ContentType, Classification)
{
    struct Case {
        const char* name;
        PasteboardItems items;
        ContentType expected;
    };
    const Case cases[] = {
        { "nothing", {}, ContentType::Data },
        { "file and png", { item({ { fileURL, "file:///a.png" }, { png, pngBytes(1, 1) } }) }, ContentType::File },
        { "rtf and url", { item({ { url, "https://a.test" }, { rtf, "{\\rtf1 x}" } }) }, ContentType::RTF },
        { "url and png", { item({ { png, pngBytes(1, 1) }, { url, "https://a.test" } }) }, ContentType::URL },
        { "png", { item({ { png, pngBytes(1, 1) } }) }, ContentType::Image },
        { "colour object", { item({ { color, colorBytes(1, 2, 3, 4) } }) }, ContentType::Color },
        { "html only", { item({ { QStringLiteral("public.html"), "<b>x</b>" } }) }, ContentType::Data },
        { "text not utf8", { item({ { text, QByteArray("\xff", 1) } }) }, ContentType::Data },
        { "web address", { item({ { text, "https://example.test/a?b=c" } }) }, ContentType::URL },
        { "mail address", { item({ { text, "mailto:someone@example.test" } }) }, ContentType::PlainText },
        { "hex colour", { item({ { text, "#ff8000" } }) }, ContentType::Color },
        { "keyword colour", { item({ { text, "rebeccapurple" } }) }, ContentType::Color },
        { "plain", { item({ { text, "hello world" } }) }, ContentType::PlainText },
        { "second item ignored", { item({ { text, "plain" } }), item({ { png, pngBytes(1, 1) } }) },
            ContentType::PlainText },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contentType(c.items), c.expected) << c.name;
    }
}

TEST(TextContent, PrefersURLThenTextThenFilePath)
{
    EXPECT_EQ(textContent({ item({ { text, "t" }, { url, "https://u.test" } }) }), QStringLiteral("https://u.test"));
    EXPECT_EQ(textContent({ item({ { text, "t" } }) }), QStringLiteral("t"));
    EXPECT_EQ(textContent({ item({ { fileURL, "file:///tmp/a%20b.txt" } }) }), QStringLiteral("/tmp/a b.txt"));
    EXPECT_FALSE(textContent({ item({ { png, "x" } }) }));
    EXPECT_FALSE(textContent({}));
}

TEST(HistoryMetadataBuilder, CountsItemsAndSizesAndKeepsOnlyWebSources)
{
    const auto metadata
        = historyMetadata({ item({ { text, "abc" }, { chromiumURL, "https://page.test/" }, { rfhToken, "zz" } }),
            item({ { text, "de" } }) });
    EXPECT_EQ(metadata.itemCount, 2);
    EXPECT_EQ(metadata.itemSizes, (QList<qint64>{ 3 + 18 + 2, 2 }));
    EXPECT_EQ(metadata.sourceURL, QStringLiteral("https://page.test/"));
    EXPECT_FALSE(historyMetadata({ item({ { text, "a" }, { chromiumURL, "chrome://settings" } }) }).sourceURL);

    const auto empty = historyMetadata({});
    EXPECT_EQ(empty.itemCount, 0);
    EXPECT_TRUE(empty.itemSizes.isEmpty());
}

TEST(HistoryMetadataBuilder, LinksImagesAndColours)
{
    EXPECT_EQ(historyMetadata({ item({ { url, "https://a.test" }, { urlName, "A page" } }) }).urlName,
        QStringLiteral("A page"));
    EXPECT_FALSE(historyMetadata({ item({ { url, "https://a.test" }, { urlName, "" } }) }).urlName);

    const QByteArray image = pngBytes(30, 20);
    const auto imageMetadata = historyMetadata({ item({ { png, image } }) });
    EXPECT_EQ(imageMetadata.width, 30);
    EXPECT_EQ(imageMetadata.height, 20);
    EXPECT_EQ(imageMetadata.uti, png);
    EXPECT_EQ(imageMetadata.fileSizes, QList<qint64>{ image.size() });

    const auto colour = historyMetadata({ item({ { color, colorBytes(0xffff, 0x8080, 0, 0xffff) } }) });
    EXPECT_EQ(colour.color, QStringLiteral("#ff8000ff"));
    EXPECT_FALSE(historyMetadata({ item({ { text, "#ff8000" } }) }).color);
}

TEST(HistoryMetadataBuilder, Files)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(dir.filePath(name)).toString().toUtf8();
    };
    const QByteArray picture = write(QStringLiteral("p.png"), pngBytes(7, 5));
    const QByteArray drawing
        = write(QStringLiteral("d.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="25"></svg>)");
    const QByteArray notes = write(QStringLiteral("n.txt"), "hello");

    const auto one = historyMetadata({ item({ { fileURL, picture } }) });
    EXPECT_EQ(one.files, QStringList{ dir.filePath(QStringLiteral("p.png")) });
    EXPECT_EQ(one.uti, png);
    EXPECT_EQ(one.width, 7);
    EXPECT_EQ(one.height, 5);

    const auto svg = historyMetadata({ item({ { fileURL, drawing } }) });
    EXPECT_EQ(svg.width, 40);
    EXPECT_EQ(svg.height, 25);
    EXPECT_TRUE(svg.uti);

    const auto three = historyMetadata({ item({ { fileURL, picture } }), item({ { fileURL, notes } }),
        item({ { fileURL, "file:///no/such/file" } }) });
    EXPECT_EQ(three.files->size(), 3);
    EXPECT_EQ(three.fileSizes->size(), 2);
    EXPECT_FALSE(three.uti);
    EXPECT_FALSE(three.width);
}

TEST(PasteboardBackupTest, BacksUpMarksTransientOnceAndRestoresInOrder)
{
    FakePasteboard pasteboard;
    PasteboardBackup backup;
    pasteboard.writeItems({ item({ { text, "first" }, { transient, "" } }), item({ { text, "second" } }) });
    backup.backupItems(pasteboard);
    EXPECT_EQ(backup.backedUpItems().first().types(), (QStringList{ text, transient }));

    pasteboard.writeItems({ item({ { text, "snippet" } }) });
    EXPECT_TRUE(backup.restoreBackedUpItems(pasteboard));
    const auto restored = pasteboard.items();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored[0].string(text), QStringLiteral("first"));
    EXPECT_EQ(restored[1].string(text), QStringLiteral("second"));
    EXPECT_TRUE(backup.backedUpItems().isEmpty());

    // Nothing backed up: a restore only clears.
    EXPECT_TRUE(backup.restoreBackedUpItems(pasteboard));
    EXPECT_TRUE(pasteboard.items().isEmpty());
}

TEST(PasteboardBackupTest, MarksAnUnmarkedFirstItem)
{
    FakePasteboard pasteboard;
    PasteboardBackup backup;
    pasteboard.writeItems({ item({ { text, "user" } }), item({ { text, "two" } }) });
    backup.backupItems(pasteboard);
    EXPECT_TRUE(backup.backedUpItems()[0].hasType(transient));
    EXPECT_FALSE(backup.backedUpItems()[1].hasType(transient));
}
