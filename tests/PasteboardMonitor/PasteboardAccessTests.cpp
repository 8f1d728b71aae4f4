#include "Extensions/PasteboardType.h"
#include "ImageFixtures.h"
#include "KeypressMonitor/PasteboardBackup.h"
#include "PasteboardItemFixtures.h"
#include "PasteboardMonitor/PasteboardAccess.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Pasteboard/TypeRegistry.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using ImageFixtures::pngBytes;

using PasteboardItemFixtures::item;

namespace {

const QString text(PasteboardType::string);
const QString rtf(PasteboardType::rtf);
const QString html(PasteboardType::html);
const QString png(PasteboardType::png);
const QString url(PasteboardType::url);
const QString urlName(PasteboardType::urlName);
const QString fileURL(PasteboardType::fileURL);
const QString color(PasteboardType::color);
const QString transient(PasteboardType::transient);
const QString rfhToken(PasteboardType::chromiumSourceRfhToken);
const QString chromiumURL(PasteboardType::chromiumSourceURL);

// The metadata as the capture works it out, with the copy's kind decided first.
HistoryMetadata metadataOf(const QList<PasteboardItemData>& items)
{
    return historyMetadata(items, contentType(items));
}

QByteArray colorBytes(quint16 r, quint16 g, quint16 b, quint16 a)
{
    const quint16 channels[4] = { r, g, b, a };
    return QByteArray(reinterpret_cast<const char*>(channels), sizeof channels);
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += char((value >> shift) & 0xFF);
    }
}

// The signature and header chunk of a PNG of the given size, then where the pixel data would start,
// the input ends: there is nothing to decode.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray chunk = "IHDR";
    appendBigEndian(chunk, width);
    appendBigEndian(chunk, height);
    chunk += QByteArray::fromHex("0802000000"); // 8-bit RGB, no interlace
    QByteArray bytes = QByteArray::fromHex("89504e470d0a1a0a0000000d") + chunk;
    appendBigEndian(bytes, crc32(chunk));
    appendBigEndian(bytes, 1024);
    return bytes + "IDAT";
}

} // namespace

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
        { "rtf and file", { item({ { rtf, "{\\rtf1 x}" }, { fileURL, "file:///a.rtf" } }) }, ContentType::File },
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

TEST(TextContent, PrefersURLThenTextThenFilePathThenTheTextOfItsRtfThenOfItsHtml)
{
    struct Case {
        const char* name;
        PasteboardItems items;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { "url before text", { item({ { text, "t" }, { url, "https://u.test" } }) }, QStringLiteral("https://u.test") },
        { "text", { item({ { text, "t" } }) }, QStringLiteral("t") },
        { "file url", { item({ { fileURL, "file:///tmp/a%20b.txt" } }) }, QStringLiteral("/tmp/a b.txt") },
        // A drag offers the address as text (Qt's unencoded), a file manager's copy the path: both give the path.
        { "dropped file with its address as text",
            { item({ { fileURL, "file:///tmp/a%20b.txt" }, { text, "file:///tmp/a b.txt\r\n" } }) },
            QStringLiteral("/tmp/a b.txt") },
        { "dropped file with its encoded address as text",
            { item({ { fileURL, "file:///tmp/a%20b.txt" }, { text, "file:///tmp/a%20b.txt" } }) },
            QStringLiteral("/tmp/a b.txt") },
        { "copied file with its path as text",
            { item({ { fileURL, "file:///tmp/a%20b.txt" }, { text, "/tmp/a b.txt" } }) },
            QStringLiteral("/tmp/a b.txt") },
        { "dropped files",
            { item({ { fileURL, "file:///a" }, { text, "file:///a\r\nfile:///b%23c\r\n" } }),
                item({ { fileURL, "file:///b%23c" } }) },
            QStringLiteral("/a\n/b#c") },
        { "file with other text", { item({ { fileURL, "file:///a" }, { text, "see file:///a" } }) },
            QStringLiteral("see file:///a") },
        { "file with a web address as text", { item({ { fileURL, "file:///a" }, { text, "https://a.test/" } }) },
            QStringLiteral("https://a.test/") },
        { "a file address copied as text alone", { item({ { text, "file:///a%20b" } }) },
            QStringLiteral("file:///a%20b") },
        { "rtf alone", { item({ { rtf, QByteArray("{\\rtf1 rich\\par text}") + '\0' } }) },
            QStringLiteral("rich\ntext") },
        { "rtf with its own text", { item({ { rtf, "{\\rtf1 rich}" }, { text, "own" } }) }, QStringLiteral("own") },
        { "rtf with a file", { item({ { rtf, "{\\rtf1 rich}" }, { fileURL, "file:///a.rtf" } }) },
            QStringLiteral("/a.rtf") },
        { "not rtf", { item({ { rtf, "plain words" } }) }, std::nullopt },
        // HTML alone, or beside a text its owner answered too late.
        { "html alone", { item({ { html, "<p>html <b>words</b></p><p>more</p>" } }) },
            QStringLiteral("html words\nmore") },
        { "html with its own text", { item({ { html, "<p>html</p>" }, { text, "own" } }) }, QStringLiteral("own") },
        { "html beside rtf", { item({ { html, "<p>html</p>" }, { rtf, "{\\rtf1 rich}" } }) }, QStringLiteral("rich") },
        { "html beside what is not rtf", { item({ { html, "<p>html</p>" }, { rtf, "plain words" } }) },
            QStringLiteral("html") },
        { "html without words", { item({ { html, "<img src=x>" } }) }, std::nullopt },
        { "image", { item({ { png, "x" } }) }, std::nullopt },
        { "nothing", {}, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textContent(c.items), c.expected) << c.name;
    }
}

TEST(HistoryMetadataBuilder, CountsItemsAndSizesAndKeepsOnlyWebSources)
{
    const auto metadata
        = metadataOf({ item({ { text, "abc" }, { chromiumURL, "https://page.test/" }, { rfhToken, "zz" } }),
            item({ { text, "de" } }) });
    EXPECT_EQ(metadata.itemCount, 2);
    EXPECT_EQ(metadata.itemSizes, (QList<qint64>{ 3 + 18 + 2, 2 }));
    EXPECT_EQ(metadata.sourceURL, QStringLiteral("https://page.test/"));
    EXPECT_FALSE(metadataOf({ item({ { text, "a" }, { chromiumURL, "chrome://settings" } }) }).sourceURL);

    const auto empty = metadataOf({});
    EXPECT_EQ(empty.itemCount, 0);
    EXPECT_TRUE(empty.itemSizes.isEmpty());
}

TEST(HistoryMetadataBuilder, LinksImagesAndColours)
{
    EXPECT_EQ(
        metadataOf({ item({ { url, "https://a.test" }, { urlName, "A page" } }) }).urlName, QStringLiteral("A page"));
    EXPECT_FALSE(metadataOf({ item({ { url, "https://a.test" }, { urlName, "" } }) }).urlName);

    const QByteArray image = pngBytes(30, 20);
    const auto imageMetadata = metadataOf({ item({ { png, image } }) });
    EXPECT_EQ(imageMetadata.width, 30);
    EXPECT_EQ(imageMetadata.height, 20);
    EXPECT_EQ(imageMetadata.uti, png);
    EXPECT_EQ(imageMetadata.fileSizes, QList<qint64>{ image.size() });

    const auto colour = metadataOf({ item({ { color, colorBytes(0xffff, 0x8080, 0, 0xffff) } }) });
    EXPECT_EQ(colour.color, QStringLiteral("#ff8000ff"));
    EXPECT_FALSE(metadataOf({ item({ { text, "#ff8000" } }) }).color);
}

// The size of a copied image is read from its header: the image is never decoded on the capture path.
TEST(HistoryMetadataBuilder, ImageSizeComesFromTheHeaderAlone)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<qint64> width;
        std::optional<qint64> height;
    };
    const Case cases[] = {
        { "whole image", pngBytes(30, 20), 30, 20 },
        // Far beyond what a decode may allocate, and without pixels: only the header can tell its size.
        { "header of a 40,000 x 30,000 image", pngHeaderOnly(40'000, 30'000), 40'000, 30'000 },
        { "no image", "not an image at all", std::nullopt, std::nullopt },
        { "nothing", "", std::nullopt, std::nullopt },
    };
    ASSERT_TRUE(QImage::fromData(cases[1].bytes).isNull()); // decoding it gives nothing
    for (const Case& c : cases) {
        const auto metadata = metadataOf({ item({ { png, c.bytes } }) });
        EXPECT_EQ(metadata.width, c.width) << c.name;
        EXPECT_EQ(metadata.height, c.height) << c.name;
        EXPECT_EQ(metadata.uti.has_value(), c.width.has_value()) << c.name;
    }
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

    const auto one = metadataOf({ item({ { fileURL, picture } }) });
    EXPECT_EQ(one.files, QStringList{ dir.filePath(QStringLiteral("p.png")) });
    EXPECT_EQ(one.uti, png);
    EXPECT_EQ(one.width, 7);
    EXPECT_EQ(one.height, 5);

    const auto svg = metadataOf({ item({ { fileURL, drawing } }) });
    EXPECT_EQ(svg.width, 40);
    EXPECT_EQ(svg.height, 25);
    EXPECT_TRUE(svg.uti);

    const auto three = metadataOf({ item({ { fileURL, picture } }), item({ { fileURL, notes } }),
        item({ { fileURL, "file:///no/such/file" } }) });
    EXPECT_EQ(three.files->size(), 3);
    EXPECT_EQ(three.fileSizes->size(), 2);
    EXPECT_FALSE(three.uti);
    EXPECT_FALSE(three.width);
}

// Another program names a file, then swaps it for a FIFO nobody writes into, again and again. Testing the
// path and then opening it would, sooner or later, open the FIFO and wait for good.
TEST(HistoryMetadataBuilder, AFileSwappedForAFifoIsRefusedWithoutBlocking)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("drawing.svg"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="25"></svg>)");
    file.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);
    const QByteArray paths[] = { QFile::encodeName(drawing), QFile::encodeName(other) };

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            ::renameat2(AT_FDCWD, paths[0].constData(), AT_FDCWD, paths[1].constData(), RENAME_EXCHANGE);
        }
    });
    const QByteArray copiedURL = QUrl::fromLocalFile(drawing).toEncoded();
    std::atomic<bool> giveUp = false;
    auto reading = std::async(std::launch::async, [&] {
        for (int i = 0; i < 2000 && !giveUp; ++i) {
            metadataOf({ item({ { fileURL, copiedURL } }) });
            TypeRegistry::typeForFile(drawing);
        }
    });
    // Not a measure of speed: a reader that blocked would never finish.
    const bool finished = reading.wait_for(120s) == std::future_status::ready;
    stop = true;
    swapper.join();
    giveUp = true;
    while (reading.wait_for(10ms) != std::future_status::ready) {
        // A writer opening the FIFO releases a reader stuck in its open, so that the test can end.
        for (const QByteArray& path : paths) {
            if (const int descriptor = ::open(path.constData(), O_WRONLY | O_NONBLOCK); descriptor >= 0) {
                ::close(descriptor);
            }
        }
    }
    EXPECT_TRUE(finished) << "reading a file swapped for a FIFO blocked";
}

TEST(PasteboardBackupTest, BacksUpMarksTransientOnceAndRestoresInOrder)
{
    FakePasteboard pasteboard;
    PasteboardBackup backup;
    pasteboard.writeItems({ item({ { text, "first" }, { transient, "" } }), item({ { text, "second" } }) });
    backup.backupItems(pasteboard.items());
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
    backup.backupItems(pasteboard.items());
    EXPECT_TRUE(backup.backedUpItems()[0].hasType(transient));
    EXPECT_FALSE(backup.backedUpItems()[1].hasType(transient));
}
