// What rows of histories show beside their text, and their previews: one decoder for every list (photos
// turned upright whatever the row) and one way to put a preview beside its row.
#include "HistoryRow/HistoryThumbnail.h"
#include "HistoryRow/PreviewPresentation.h"
#include "PasteStack/PanelTestKit.h"
#include "Preview/PreviewCache.h"
#include "Preview/PreviewController.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/PasteboardItem/FileBookmark.h"
#include "Store/Persistence.h"
#include "Store/StoreTestSupport.h"
#include "Store/UUIDText.h"
#include "Widgets/PreviewPopover.h"

#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace PanelTestKit;

namespace {

QImage landscape()
{
    // The image is wider than tall, so a correct orientation turn shows up as swapped width and
    // height.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

TEST(HistoryThumbnail, APhotoIsTurnedUprightAndFittedWhateverTheKindOfItsRow)
{
    auto database = makeTestDatabase();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Stored 40 x 20 with the tag of a phone held upright: shown 20 x 40.
    const QByteArray photo = ImageFixtures::jpegWithOrientation(landscape(), 6);
    const History image
        = storeHistory(*database, QString(), ContentType::Image, now, { { QStringLiteral("public.jpeg"), photo } });

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo);
    file.close();
    // A file history pointing at the same JPEG on disk, so both kinds of row go through the same
    // decoder.
    History copiedFile = storeHistory(*database, QStringLiteral("photo.jpg"), ContentType::File, now,
        { { QStringLiteral("public.file-url"), QUrl::fromLocalFile(path).toEncoded() } });
    database->write([&](Database& db) {
        // The bookmark data lets the file history resolve its path. FileBookmark::make returns an
        // optional, which is dereferenced here.
        db.execute(QStringLiteral("UPDATE pasteboardItems SET bookmarkData = ? WHERE historyID = ?"),
            { SqlValue(*FileBookmark::make(QUrl::fromLocalFile(path))), SqlValue(UUIDText::lowercase(copiedFile.id)) });
    });
    copiedFile.metadata.files = QStringList{ path };
    copiedFile.metadata.uti = QStringLiteral("public.jpeg");

    // The trailing empty braces leave the last source at its default.
    const HistoryThumbnailSources sources{ *database, Persistence::shared(), FaviconFiles::shared(), {} };
    const struct {
        const char* name;
        QSize box;
        QSize expected;
    } boxes[] = {
        { "roomy", { 100, 100 }, { 20, 40 } },
        { "a flat row", { 1200, 10 }, { 5, 10 } },
        { "a narrow column", { 10, 100 }, { 10, 20 } },
    };
    for (const History& history : { image, copiedFile }) {
        for (const auto& b : boxes) {
            // The last argument, 16, is the side used for page icons, as the link test below
            // shows; for photos the box alone decides the size.
            const auto thumbnail = historyThumbnail(history, sources, b.box, 16);
            ASSERT_TRUE(thumbnail) << b.name;
            EXPECT_EQ(thumbnail->size(), b.expected) << ContentTypes::rawValue(history.contentType) << " " << b.name;
        }
    }
    // The stored-image path looked up by id applies the same orientation turn as historyThumbnail.
    EXPECT_EQ(storedImageThumbnail(*database, Persistence::shared(), image.id, { 100, 100 })->size(), QSize(20, 40));
}

TEST(HistoryThumbnail, ALinkShowsItsPageIconSquareAndOtherRowsNothing)
{
    auto database = makeTestDatabase();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    History link = storeHistory(*database, QStringLiteral("https://example.org"), ContentType::URL, now);
    const HistoryThumbnailSources sources{ *database, Persistence::shared(), FaviconFiles::shared(), {} };
    EXPECT_FALSE(historyThumbnail(link, sources, { 100, 100 }, 16)); // no page icon was fetched

    link.metadata.faviconUrl = QStringLiteral("https://example.org/favicon.ico");
    // The 64 x 48 icon is not square, yet the thumbnail comes back 16 x 16.
    FaviconFiles::shared().saveFavicon(ImageFixtures::pngBytes(64, 48, Qt::red), UUIDText::uppercase(link.id));
    const auto icon = historyThumbnail(link, sources, { 100, 100 }, 16);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(16, 16));

    const History text = storeHistory(*database, QStringLiteral("text"), ContentType::PlainText, now);
    EXPECT_FALSE(historyThumbnail(text, sources, { 100, 100 }, 16));
    // An image whose stored bytes are no image: none, so the row shows its text.
    const History broken = storeHistory(
        *database, QStringLiteral("x"), ContentType::Image, now, { { QStringLiteral("public.png"), "not a png" } });
    // Undecodable bytes give an empty result instead of a broken image.
    EXPECT_FALSE(historyThumbnail(broken, sources, { 100, 100 }, 16));
}

TEST(PreviewPresentation, APreviewGoesWhereItsRowIsOnceMadeOrNowhere)
{
    auto database = makeTestDatabase();
    const History text
        = storeHistory(*database, QStringLiteral("previewed"), ContentType::PlainText, QDateTime::currentDateTimeUtc());
    FakeDesktop desktop;
    PreviewCache cache;
    QObject context;
    PreviewPopover popover;
    const PreviewAnchor row{ 3, QRect(100, 100, 200, 30) };

    // The anchor provider returns no anchor, so when the preview is ready there is no row to place
    // it beside.
    presentHistoryPreview(
        popover, text, database, { Persistence::shared(), FaviconFiles::shared() }, cache, false, desktop, &context,
        [] { return std::optional<PreviewAnchor>(); }, Qt::RightEdge);
    // Waiting gives the asynchronous build time to finish, so a popover that stays hidden reflects
    // the missing anchor and not a preview still loading.
    TestSupport::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(popover.isShown()); // the row went meanwhile

    int shownRow = -1;
    // This time the provider returns row 3, and the last callback receives that index once the
    // popover shows.
    presentHistoryPreview(
        popover, text, database, { Persistence::shared(), FaviconFiles::shared() }, cache, false, desktop, &context,
        [&] { return std::optional(row); }, Qt::RightEdge, [&](int shown) { shownRow = shown; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover.isShown(); }));
    EXPECT_EQ(popover.index(), 3);
    EXPECT_EQ(shownRow, 3);
    // QRect(100, 100, 200, 30).right() is 299, so the popover's left edge must be at x 299 or
    // further right.
    EXPECT_GE(popover.geometry().left(), row.rect.right()); // beside the row, on its right
    auto* controller = qobject_cast<PreviewController*>(popover.contentWidget());
    ASSERT_NE(controller, nullptr);
    // The preview's own close request hides the popover straight away, with no wait.
    emit controller->closeRequested();
    EXPECT_FALSE(popover.isShown());
}
