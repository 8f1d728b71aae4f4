// What the rows of the paste stack and the recent histories show, and which context-menu items they offer.
#include "Core/BackgroundPool.h"
#include "Extensions/NamedColor.h"
#include "HistoryPanel/HistoryRowDelegate.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "HistoryPanel/PasteStackAction.h"
#include "PasteStack/PanelTestKit.h"
#include "Preview/PreviewTestSupport.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/StoreTestSupport.h"
#include "Store/UUIDText.h"
#include "Widgets/ActionValidation.h"

#include "ImageFixtures.h"
#include "RecentHistories/RecentHistoriesMetrics.h"
#include "TestFonts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>

using namespace PanelTestKit;
using PreviewTestSupport::makeHistory;

TEST(HistoryRowModel, RowsShowTextOrNoPreviewThumbnailsFaviconsAndNumbers)
{
    auto database = makeTestDatabase();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const History text = storeHistory(*database, QStringLiteral("  hello\n\n\nworld "), ContentType::PlainText, now);
    const History empty = storeHistory(*database, QString(), ContentType::Data, now, { { "x-private", "1" } });
    const History image = storeHistory(*database, QString(), ContentType::Image, now,
        { { QString(PasteboardType::png), ImageFixtures::pngBytes(2400, 80) } });
    // An image whose payload lives in an asset file that is gone: the row keeps its text.
    const History lost = storeHistory(*database, QStringLiteral("lost image"), ContentType::Image, now,
        { { QString(PasteboardType::png), QByteArray("never read") } });
    database->write([&](Database& db) {
        db.execute(QStringLiteral("UPDATE pasteboardItems SET savedInFileSystem = 1, data = ? WHERE historyID = ?"),
            { SqlValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8()),
                SqlValue(UUIDText::lowercase(lost.id)) });
    });
    HistoryMetadata linkMetadata;
    linkMetadata.faviconUrl = QStringLiteral("https://example.org/favicon.ico");
    History link = storeHistory(*database, QStringLiteral("https://example.org"), ContentType::URL, now);
    link.metadata = linkMetadata;
    FaviconFiles::shared().saveFavicon(ImageFixtures::pngBytes(64, 64, Qt::red), UUIDText::uppercase(link.id));

    HistoryRowModel model([database] { return database; }, Persistence::shared(), FaviconFiles::shared());
    QAbstractItemModelTester tester(&model);
    model.setNumbered(true);
    QList<History> rows{ text, empty, image, lost, link };
    // Only an empty title says "No Preview": spaces and line breaks show an empty label.
    rows.append(storeHistory(*database, QStringLiteral(" \n\n "), ContentType::PlainText, now));
    for (int i = 0; i < 2; ++i) {
        rows.append(storeHistory(*database, QStringLiteral("more %1").arg(i), ContentType::PlainText, now));
    }
    model.applyItems(rows);
    EXPECT_EQ(model.index(5).data().toString(), QString());
    EXPECT_FALSE(model.index(5).data(HistoryRowModel::PlaceholderRole).toBool());

    EXPECT_EQ(model.index(0).data().toString(), u"hello\nworld");
    EXPECT_FALSE(model.index(0).data(HistoryRowModel::PlaceholderRole).toBool());
    EXPECT_EQ(model.index(1).data().toString(), u"No Preview");
    EXPECT_TRUE(model.index(1).data(HistoryRowModel::PlaceholderRole).toBool());

    const QModelIndex imageRow = model.index(2);
    imageRow.data(HistoryRowModel::ThumbnailRole); // asks for it
    model.index(3).data(HistoryRowModel::ThumbnailRole);
    model.index(4).data(Qt::DecorationRole);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !imageRow.data(HistoryRowModel::ThumbnailRole).value<QImage>().isNull(); }));
    EXPECT_EQ(imageRow.data(HistoryRowModel::ThumbnailRole).value<QImage>().size(), QSize(1200, 40));
    TestSupport::spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(model.index(3).data(HistoryRowModel::ThumbnailRole).value<QImage>().isNull());
    EXPECT_EQ(model.index(3).data().toString(), u"lost image");
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QIcon icon = model.index(4).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red);
    }));

    QList<int> numbers;
    for (int row = 0; row < model.rowCount(); ++row) {
        numbers.append(model.index(row).data(HistoryRowModel::NumberRole).toInt());
        EXPECT_EQ(model.index(row).data(HistoryRowModel::LastRowRole).toBool(), row == model.rowCount() - 1);
    }
    EXPECT_EQ(numbers, (QList<int>{ 1, 2, 3, 4, 5, 6, 0, 0 }));
}

// The panels close, and the program quits, while thumbnails load: a load that ends after its list and the
// folders it was given are gone reads its own copies of them, and what it made is dropped.
TEST(HistoryRowModel, ALoadThatEndsAfterTheListAndItsFoldersAreGoneIsDropped)
{
    auto database = makeTestDatabase();
    QTemporaryDir folder;
    auto persistence = std::make_unique<Persistence>(folder.path(), folder.path() + QStringLiteral("/Shared Images"));
    auto favicons = std::make_unique<FaviconFiles>(folder.path() + QStringLiteral("/Favicons"));
    const QString asset = UUIDText::uppercase(QUuid::createUuid());
    ASSERT_TRUE(persistence->saveAsset(ImageFixtures::pngBytes(300, 100), asset));
    const History image = storeHistory(*database, QString(), ContentType::Image, QDateTime::currentDateTimeUtc(),
        { { QString(PasteboardType::png), asset.toUtf8() } });
    database->write([&](Database& db) {
        db.execute(QStringLiteral("UPDATE pasteboardItems SET savedInFileSystem = 1 WHERE historyID = ?"),
            { SqlValue(UUIDText::lowercase(image.id)) });
    });
    const auto asked = std::make_shared<std::atomic<int>>(0);
    auto model = std::make_unique<HistoryRowModel>(
        [database, asked] {
            ++*asked;
            return database;
        },
        *persistence, *favicons);
    model->applyItems({ image });

    HeldDatabase held(*database);
    model->index(0).data(HistoryRowModel::ThumbnailRole);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *asked == 1; })); // the load runs and waits for the database
    model.reset();
    persistence.reset();
    favicons.reset();
    held.release();
    BackgroundPool::shared().waitForDone();
    TestSupport::spin(std::chrono::milliseconds(50)); // the thumbnail reaches the main thread, where nothing takes it
}

TEST(PasteStackActions, TheirItemsShowForTheHistoriesTheyActOn)
{
    QMenu menu;
    const QList<QAction*> items = addHistoryVerbItems(menu, pasteStackMenuItems(), [](HistoryVerb) {});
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
    const QString letters = QStringLiteral("PTOFQD");
    for (const auto& [targets, visible] : cases) {
        QString shown;
        for (int i = 0; i < items.size(); ++i) {
            validatePasteStackItem(*items[i], historyTraits(targets), {});
            if (items[i]->isVisible()) {
                shown.append(letters[i]);
            }
        }
        EXPECT_EQ(shown, visible) << targets.size();
    }
}

TEST(HistoryRowDelegate, TheStackLinesEveryRowInTheFillColourAndTheRecentsEndInASolidLine)
{
    HistoryRowModel model(
        [] { return std::shared_ptr<DatabaseWriter>(); }, Persistence::shared(), FaviconFiles::shared());
    model.applyItems({ makeHistory(ContentType::PlainText, QStringLiteral("one")),
        makeHistory(ContentType::PlainText, QStringLiteral("two")) });
    const QPalette palette = QApplication::palette();
    const QColor background = palette.color(QPalette::Window);
    // The bottom line of each row, drawn over the window colour: how many of its pixels were drawn, and in
    // which colours.
    const auto bottomLine = [&](HistoryRowSeparators separators, int row) {
        HistoryRowDelegate delegate(HistoryRowStyle{ .fixedHeight = 30, .separators = separators });
        QImage image(200, 30, QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = palette;
        delegate.paint(&painter, option, model.index(row));
        painter.end();
        QSet<QRgb> colours;
        int drawn = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, 29) != background) {
                ++drawn;
                colours.insert(image.pixel(x, 29));
            }
        }
        return std::pair(drawn, colours);
    };
    const auto fill = bottomLine(HistoryRowSeparators::Solid, 0);
    EXPECT_EQ(fill.first, 200);
    const QColor tertiaryFill = namedColor(NamedColor::TertiaryFill, palette);
    const qreal alpha = tertiaryFill.alphaF();
    const auto over = [&](int source, int under) { return qRound(source * alpha + under * (1 - alpha)); };
    ASSERT_EQ(fill.second.size(), 1);
    const QColor drawn = QColor::fromRgb(*fill.second.begin());
    EXPECT_NEAR(drawn.red(), over(tertiaryFill.red(), background.red()), 2);
    EXPECT_NEAR(drawn.blue(), over(tertiaryFill.blue(), background.blue()), 2);
    EXPECT_EQ(bottomLine(HistoryRowSeparators::Solid, 1), fill); // the last row too, the same line
    const auto dashed = bottomLine(HistoryRowSeparators::Dashed, 0);
    EXPECT_GT(dashed.first, 0);
    EXPECT_LT(dashed.first, 200);
    EXPECT_EQ(bottomLine(HistoryRowSeparators::Dashed, 1).first, 200);
}

// A row holds the lines it paints in every desktop font: the paste stack's rows grow to their two lines between
// their paddings, the recents' rows of one height hold them; every line break counts.
TEST(HistoryRowDelegate, RowsHoldTheirLinesInEveryDesktopFontAtEveryScale)
{
    const QList<TestFonts::RowText>& texts = TestFonts::rowTexts();
    HistoryRowModel model(
        [] { return std::shared_ptr<DatabaseWriter>(); }, Persistence::shared(), FaviconFiles::shared());
    // The row without its text: an empty text in the row's own style.
    QList<History> rows{ makeHistory(ContentType::PlainText, QStringLiteral(" ")) };
    for (const TestFonts::RowText& shown : texts) {
        rows.append(makeHistory(ContentType::PlainText, shown.title));
    }
    model.applyItems(rows);
    const HistoryRowDelegate stack{ HistoryRowStyle{} };
    const HistoryRowDelegate recents{ HistoryRowStyle{
        .fixedHeight = RecentHistoriesMetrics::rowHeight, .numbered = true } };
    constexpr int margin = 30;
    constexpr int width = 300;
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        QStyleOptionViewItem option;
        option.font = TestFonts::fontOf(desktopFont);
        for (const HistoryRowDelegate* delegate : { &stack, &recents }) {
            const int padding = delegate->style().fixedHeight > 0 ? 0 : delegate->style().verticalPadding;
            for (int index = 0; index < texts.size(); ++index) {
                const auto& [name, title, lines] = texts[index];
                SCOPED_TRACE(testing::Message() << TestFonts::nameOf(desktopFont) << ", " << name
                                                << (delegate == &stack ? " (stack)" : " (recents)"));
                option.rect = QRect(0, 0, width, 0);
                option.rect.setHeight(delegate->sizeHint(option, model.index(index + 1)).height());
                const auto bands
                    = TestFonts::inkBands(TestFonts::paintedRow(*delegate, option, model.index(index + 1), margin),
                        TestFonts::paintedRow(*delegate, option, model.index(0), margin), 0, width - 1);
                ASSERT_EQ(bands.size(), lines);
                EXPECT_GE(bands.first().first, margin + padding);
                EXPECT_LT(bands.last().second, margin + option.rect.height() - padding);
            }
        }
    }
}
