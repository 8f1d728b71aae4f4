// What the rows of the paste stack and the recent histories show, and which context-menu items they offer.
#include "HistoryRow/HistoryRowContent.h"
#include "HistoryRow/HistoryRowDelegate.h"
#include "HistoryRow/HistoryRowModel.h"
#include "HistoryRow/PasteStackAction.h"
#include "PasteStack/PanelTestKit.h"
#include "Preview/PreviewTestSupport.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/StoreTestSupport.h"
#include "Store/UUIDText.h"
#include "Widgets/ActionValidation.h"

#include "ImageFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QMenu>

using namespace PanelTestKit;
using PreviewTestSupport::makeHistory;

// The cases are traced in order through historyRowText: blank lines collapse, outer whitespace
// goes, CRLF becomes LF. In the last case the first 500 characters are taken before trimming: 2
// spaces plus 498 'x' are kept, and trimming leaves exactly 498 'x'.
TEST(HistoryRowText, KeepsTheFirst500CharactersTrimmedWithBlankLinesCollapsed)
{
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("\n\nHello\n\n\nWorld  "), QStringLiteral("Hello\nWorld") },
        { QStringLiteral("a\r\n\r\nb\nc"), QStringLiteral("a\nb\nc") },
        { QStringLiteral("  ") + QString(600, u'x'), QString(498, u'x') },
    };
    for (const auto& [title, expected] : cases) {
        // The failure message shows only the first 20 characters of the title, so the
        // 600-character case stays readable.
        EXPECT_EQ(historyRowText(title), expected) << title.left(20).toStdString();
    }
}

TEST(HistoryRowText, ShowsAtMostTwoLinesAndElidesTheRest)
{
    const QFont font = QApplication::font();
    // At width 400 a one-line text comes back as a single entry, not padded to two.
    EXPECT_EQ(HistoryRowDelegate::twoLines(QStringLiteral("one line"), font, 400), QStringList{ "one line" });
    EXPECT_EQ(
        HistoryRowDelegate::twoLines(QStringLiteral("first\nsecond"), font, 400), (QStringList{ "first", "second" }));
    const QStringList three = HistoryRowDelegate::twoLines(QStringLiteral("first\nsecond\nthird"), font, 400);
    ASSERT_EQ(three.size(), 2);
    EXPECT_EQ(three[0], u"first");
    // The second line may end with a mark for the dropped third line, so only its start is
    // checked.
    EXPECT_TRUE(three[1].startsWith(u"second")) << three[1].toStdString();
    // Six groups of 40 'w' plus a space cannot fit in two lines at width 120, so the second line
    // must end in the ellipsis character (U+2026).
    const QStringList wrapped = HistoryRowDelegate::twoLines(QString(40, u'w').append(u' ').repeated(6), font, 120);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_TRUE(wrapped[1].endsWith(QChar(0x2026))) << wrapped[1].toStdString();
}

TEST(HistoryRowModel, RowsShowTextOrNoPreviewThumbnailsFaviconsAndNumbers)
{
    auto database = makeTestDatabase();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const History text = storeHistory(*database, QStringLiteral("  hello\n\n\nworld "), ContentType::PlainText, now);
    // A data history with no title and only a private type has nothing to show, so its row falls
    // back to the placeholder text.
    const History empty = storeHistory(*database, QString(), ContentType::Data, now, { { "x-private", "1" } });
    const History image = storeHistory(*database, QString(), ContentType::Image, now,
        { { QString(PasteboardType::png), ImageFixtures::pngBytes(2400, 80) } });
    // An image whose payload lives in an asset file that is gone: the row keeps its text.
    const History lost = storeHistory(*database, QStringLiteral("lost image"), ContentType::Image, now,
        { { QString(PasteboardType::png), QByteArray("never read") } });
    // The lost image's item is marked as saved in the file system, and its data becomes a fresh
    // random uppercase UUID. That names an asset file that was never written, so loading its
    // thumbnail finds nothing.
    database->write([&](Database& db) {
        db.execute(QStringLiteral("UPDATE pasteboardItems SET savedInFileSystem = 1, data = ? WHERE historyID = ?"),
            { SqlValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8()),
                SqlValue(UUIDText::lowercase(lost.id)) });
    });
    HistoryMetadata linkMetadata;
    linkMetadata.faviconUrl = QStringLiteral("https://example.org/favicon.ico");
    // The favicon URL is set only on this in-memory copy after storing. The model reads it from
    // the rows passed to applyItems, and the icon file is looked up by the uppercase id.
    History link = storeHistory(*database, QStringLiteral("https://example.org"), ContentType::URL, now);
    link.metadata = linkMetadata;
    FaviconFiles::shared().saveFavicon(ImageFixtures::pngBytes(64, 64, Qt::red), UUIDText::uppercase(link.id));

    // The model gets the database through a provider function rather than directly.
    HistoryRowModel model([database] { return database; }, Persistence::shared(), FaviconFiles::shared());
    // The tester checks the model's signals and indexes for consistency while the rows are applied
    // below.
    QAbstractItemModelTester tester(&model);
    model.setNumbered(true);
    QList<History> rows{ text, empty, image, lost, link };
    // Three more rows bring the total to eight, two more than the six rows that are numbered.
    for (int i = 0; i < 3; ++i) {
        rows.append(storeHistory(*database, QStringLiteral("more %1").arg(i), ContentType::PlainText, now));
    }
    model.applyItems(rows);

    EXPECT_EQ(model.index(0).data().toString(), u"hello\nworld");
    EXPECT_FALSE(model.index(0).data(HistoryRowModel::PlaceholderRole).toBool());
    EXPECT_EQ(model.index(1).data().toString(), u"No Preview");
    EXPECT_TRUE(model.index(1).data(HistoryRowModel::PlaceholderRole).toBool());

    const QModelIndex imageRow = model.index(2);
    // Thumbnails and icons load asynchronously: these first requests start the loads and may
    // return null, hence the waits below.
    imageRow.data(HistoryRowModel::ThumbnailRole); // asks for it
    model.index(3).data(HistoryRowModel::ThumbnailRole);
    model.index(4).data(Qt::DecorationRole);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !imageRow.data(HistoryRowModel::ThumbnailRole).value<QImage>().isNull(); }));
    // The stored 2400 x 80 image comes back as 1200 x 40, half its size with the same 30:1
    // proportion.
    EXPECT_EQ(imageRow.data(HistoryRowModel::ThumbnailRole).value<QImage>().size(), QSize(1200, 40));
    // This gives the lost image's load time to end, so its null thumbnail below is a settled
    // result and not one still pending.
    TestSupport::spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(model.index(3).data(HistoryRowModel::ThumbnailRole).value<QImage>().isNull());
    EXPECT_EQ(model.index(3).data().toString(), u"lost image");
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QIcon icon = model.index(4).data(Qt::DecorationRole).value<QIcon>();
        // The favicon was saved solid red, so the centre pixel of the 16 x 16 icon is red once it
        // has loaded.
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red);
    }));

    QList<int> numbers;
    for (int row = 0; row < model.rowCount(); ++row) {
        numbers.append(model.index(row).data(HistoryRowModel::NumberRole).toInt());
        EXPECT_EQ(model.index(row).data(HistoryRowModel::LastRowRole).toBool(), row == model.rowCount() - 1);
    }
    // Only the first six rows carry numbers 1 to 6; rows seven and eight report 0.
    EXPECT_EQ(numbers, (QList<int>{ 1, 2, 3, 4, 5, 6, 0, 0 }));
}

TEST(PasteStackActions, TheirItemsShowForTheHistoriesTheyActOn)
{
    QMenu menu;
    // The handler ignores which action fires, because only the items' identifiers and visibility
    // are checked.
    const QList<QAction*> items = addPasteStackActions(menu, [](PasteStackAction) {});
    ASSERT_EQ(items.size(), 6);
    QStringList identifiers;
    for (const QAction* item : items) {
        identifiers.append(actionIdentifier(*item));
    }
    EXPECT_EQ(identifiers,
        QStringList({ "paste", "pasteAsPlainText", "open", "showInFinder", "quickLook", "deleteFromPasteStack" }));

    const History text = makeHistory(ContentType::PlainText, QStringLiteral("text"));
    const History image = makeHistory(ContentType::Image);
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ QStringLiteral("/tmp/a.txt") };
    const History file = makeHistory(ContentType::File, QStringLiteral("a.txt"), oneFile);
    const History link = makeHistory(ContentType::URL, QStringLiteral("https://example.org"));
    const struct {
        QList<History> targets;
        QString visible; // one letter per item: Paste, plain Text, Open, File manager, Quick look, Delete
    } cases[] = {
        { {}, QString() },
        { { text }, QStringLiteral("PTQD") },
        { { image }, QStringLiteral("PQD") },
        { { image, text }, QStringLiteral("PTQD") },
        { { file }, QStringLiteral("POFQD") },
        { { link, image }, QStringLiteral("PTOQD") },
    };
    // Each letter maps to the item at the same index, so the order must match the identifiers
    // checked above.
    const QString letters = QStringLiteral("PTOFQD");
    for (const auto& [targets, visible] : cases) {
        QString shown;
        for (int i = 0; i < items.size(); ++i) {
            // An empty open-with provider is passed, since only visibility is compared here.
            validatePasteStackAction(*items[i], *pasteStackActionOf(*items[i]), targets, {});
            if (items[i]->isVisible()) {
                shown.append(letters[i]);
            }
        }
        // The failure message gives the number of targets, because the cases differ by their
        // target lists.
        EXPECT_EQ(shown, visible) << targets.size();
    }
}

TEST(PasteStackActions, OpenTakesTheApplicationOfOneLinkAndForgetsItForTheNextTargets)
{
    QMenu menu;
    // Index 2 is the "open" item in the order checked by the previous test.
    QAction* open = addPasteStackActions(menu, [](PasteStackAction) {})[2];
    const History link = makeHistory(ContentType::URL, QStringLiteral("https://example.org"));
    const auto browser = [](const History&) {
        return OpenWith::OpenItem{ QStringLiteral("Open With Browser"), QIcon() };
    };

    validatePasteStackAction(*open, PasteStackAction::Open, { link }, browser);
    EXPECT_EQ(open->text(), u"Open With Browser");
    // With two targets the application name is dropped, and the item goes back to the generic
    // title with a non-null icon of its own.
    validatePasteStackAction(
        *open, PasteStackAction::Open, { link, makeHistory(ContentType::URL, QStringLiteral("b")) }, browser);
    EXPECT_EQ(open->text(), u"Open");
    EXPECT_FALSE(open->icon().isNull());
}
