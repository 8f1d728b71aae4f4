// What a paste-list row shows: its text, its measures, its images made off the main thread, and its drawing.
#include "PasteListTestSupport.h"

#include "Extensions/ColorExtensions.h"
#include "Extensions/NamedColor.h"
#include "HistoryRow/WrappedText.h"
#include "ImageFixtures.h"
#include "PasteList/PasteItemDelegate.h"
#include "PasteList/PasteListContents.h"
#include "PasteList/PasteListModel.h"
#include "PasteList/PasteRowArtwork.h"
#include "PasteList/PasteRowLayout.h"
#include "Store/Favicons/FaviconFiles.h"
#include "TestFonts.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QThread>

using namespace PasteListTest;
using namespace PasteRowLayout;

namespace {

// The first test expects contentWidth to take 108 off a row, so width is 292 here, the thumbnail
// box width the other tests use.
constexpr int rowWidth = 400;
const int width = contentWidth(rowWidth);

// A fresh-id image record carrying only its pixel size, enough for the layout's thumbnail sums
// without any stored image data.
History imageHistory(qint64 pixelWidth, qint64 pixelHeight)
{
    History history;
    history.id = QUuid::createUuid();
    history.contentType = ContentType::Image;
    history.metadata.width = pixelWidth;
    history.metadata.height = pixelHeight;
    return history;
}

// A fresh-id file record with just its paths and type identifier; the thumbnail rules look at
// these and at any width and height set afterwards.
History fileHistory(const QStringList& files, const QString& type)
{
    History history;
    history.id = QUuid::createUuid();
    history.contentType = ContentType::File;
    history.metadata.files = files;
    history.metadata.uti = type;
    return history;
}

// An absent order gives a row with no number, which also means no number box is drawn for it.
PasteListItem row(const History& history, std::optional<int> order = std::nullopt)
{
    PasteListItem item;
    item.history = history;
    item.order = order;
    return item;
}

// Snippet rows never get an order, so their OrderRole is invalid.
PasteListItem row(const Snippet& snippet)
{
    PasteListItem item;
    item.snippet = snippet;
    return item;
}

// The row as the list draws it, selected or not, on a transparent image of the row's size.
QImage drawnRow(const PasteItemDelegate& delegate, const QModelIndex& index, bool selected)
{
    // The image has a fixed 44-pixel height rather than the delegate's sizeHint, so these drawings
    // suit only one-line rows and checks near the top.
    QImage image(rowWidth, 44, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    // The default option's palette is left in place; the accent test builds its expected colour
    // from that same default palette.
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    delegate.paint(&painter, option, index);
    return image;
}

class PasteRowsTest : public PasteListFixture {
protected:
    PasteRowArtwork::Sources sources()
    {
        return { .database = db,
            .persistence = Persistence::shared(),
            .favicons = FaviconFiles::shared(),
            .thumbnailCache = QString() };
    }

    std::unique_ptr<PasteListModel> makeModel()
    {
        // The lookup callback returns nothing for every id.
        auto model = std::make_unique<PasteListModel>(sources(), [](const QUuid&) { return std::nullopt; });
        // Without a content width the model would not know where text wraps or how wide thumbnails
        // may be.
        model->setContentWidth(width);
        return model;
    }
};

} // namespace

TEST(PasteRowLayout, ThumbnailsFitTheirBoxesWithoutGrowing)
{
    EXPECT_EQ(contentWidth(rowWidth), rowWidth - 108);
    // 1200×800 in a 292×60 box is limited by height: 60 tall, and 60 × 1200/800 gives 90 wide.
    EXPECT_EQ(imageThumbnailSize(imageHistory(1200, 800).metadata, 292), QSize(90, 60));
    // 100×40 already fits, so it keeps its size: thumbnails shrink but never grow.
    EXPECT_EQ(imageThumbnailSize(imageHistory(100, 40).metadata, 292), QSize(100, 40));
    // 3000×100 is limited by width: 292 wide, and 292 × 100/3000 ≈ 9.7 rounds to 10.
    EXPECT_EQ(imageThumbnailSize(imageHistory(3000, 100).metadata, 292), QSize(292, 10));
    // With no known size the thumbnail takes the whole 292×60 box.
    EXPECT_EQ(imageThumbnailSize(HistoryMetadata(), 292), QSize(292, 60));

    History photo = fileHistory({ "/tmp/photo.png" }, "public.png");
    photo.metadata.width = 400;
    photo.metadata.height = 300;
    EXPECT_TRUE(hasFileThumbnail(photo));
    // 400×300 scaled to 60 tall gives 80 wide.
    EXPECT_EQ(fileThumbnailSize(photo, 292), QSize(80, 60));
    History drawing = fileHistory({ "/tmp/drawing.svg" }, "public.svg-image");
    // An SVG with no size gets half the box width, 146, and 32 tall.
    EXPECT_EQ(fileThumbnailSize(drawing, 292), QSize(146, 32));
    EXPECT_TRUE(hasFileThumbnail(fileHistory({ "/tmp/film.mp4" }, "video/mp4")));
    EXPECT_EQ(fileThumbnailSize(fileHistory({ "/tmp/film.mp4" }, "video/mp4"), 292), QSize(146, 60));
    // Several files together, or a file type with no preview, get no thumbnail at all.
    EXPECT_FALSE(hasFileThumbnail(fileHistory({ "/tmp/a.png", "/tmp/b.png" }, "public.png")));
    EXPECT_FALSE(hasFileThumbnail(fileHistory({ "/tmp/notes.txt" }, "public.plain-text")));
}

TEST_F(PasteRowsTest, CellTextsAndWhatAScreenReaderHears)
{
    auto model = makeModel();
    // The tester checks the model's signals and indexes after every change, and its Fatal mode
    // aborts at the first inconsistency.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    History untitled;
    untitled.id = QUuid::createUuid();
    History blank = untitled;
    blank.id = QUuid::createUuid();
    blank.title = QStringLiteral(" \n ");
    History titled = blank;
    titled.id = QUuid::createUuid();
    titled.title = QStringLiteral("hello\n\n\nworld");
    Snippet snippet;
    snippet.id = QUuid::createUuid();
    snippet.title = QStringLiteral("not shown");
    snippet.content = QString(250, u's');
    // A snippet without text is never a blank row: its title stands in, or the words that it is empty.
    Snippet textless = snippet;
    textless.id = QUuid::createUuid();
    textless.title = QStringLiteral("Signature");
    textless.content = QStringLiteral(" \n ");
    Snippet empty = textless;
    empty.id = QUuid::createUuid();
    empty.title.clear();
    empty.content.clear();
    // An image's row shows its picture: it is read by what it is and its size.
    History image;
    image.id = QUuid::createUuid();
    image.contentType = ContentType::Image;
    image.metadata.width = 640;
    image.metadata.height = 480;
    model->applyRows(
        { row(untitled, 1), row(blank, 2), row(titled, 3), row(snippet), row(textless), row(empty), row(image, 4) });

    // A record with no title shows the placeholder and is flagged so the delegate can style it as
    // one.
    EXPECT_EQ(model->index(0).data().toString(), "No Preview");
    EXPECT_TRUE(model->index(0).data(PasteListModel::TitleEmptyRole).toBool());
    // A whitespace-only title shows as empty text, not the placeholder, and is not flagged.
    EXPECT_EQ(model->index(1).data().toString(), "");
    EXPECT_FALSE(model->index(1).data(PasteListModel::TitleEmptyRole).toBool());
    // The run of blank lines between the two words collapses to a single line break.
    EXPECT_EQ(model->index(2).data().toString(), "hello\nworld");
    // The snippet row shows its content, not its title, cut from 250 characters to 200.
    EXPECT_EQ(model->index(3).data().toString(), QString(200, u's'));
    EXPECT_EQ(model->index(2).data(PasteListModel::OrderRole), 3);
    EXPECT_FALSE(model->index(3).data(PasteListModel::OrderRole).isValid());
    EXPECT_EQ(model->index(4).data().toString(), "Signature");
    EXPECT_FALSE(model->index(4).data(PasteListModel::TitleEmptyRole).toBool());
    EXPECT_EQ(model->index(5).data().toString(), "Empty Content");
    EXPECT_TRUE(model->index(5).data(PasteListModel::TitleEmptyRole).toBool()) << "in the placeholder's style";

    // Spoken text is the number, then the kind, then the shown text; the untitled row leaves its
    // text out.
    EXPECT_EQ(model->index(0).data(Qt::AccessibleTextRole).toString(), "1, Data");
    EXPECT_EQ(model->index(2).data(Qt::AccessibleTextRole).toString(), "3, Data, hello\nworld");
    // Snippets have no number, so their spoken text starts with the kind.
    EXPECT_TRUE(model->index(3).data(Qt::AccessibleTextRole).toString().startsWith("Snippet, sss"));
    EXPECT_EQ(model->index(4).data(Qt::AccessibleTextRole).toString(), "Snippet, Signature");
    // For an image the spoken text is its pixel size with a multiplication sign, in place of a
    // text.
    EXPECT_EQ(model->index(6).data(Qt::AccessibleTextRole).toString(), QStringLiteral("4, Image, 640 \u00D7 480"));

    // A title given to a snippet without text shows at once.
    textless.title = QStringLiteral("Regards");
    // The same id comes back with a new title, so the row is updated in place rather than kept as
    // it was.
    model->applyRows({ row(textless) });
    EXPECT_EQ(model->index(0).data().toString(), "Regards");
}

TEST_F(PasteRowsTest, RenumberedRowsAreRepaintedAndTheSelectionStaysOnItsRecord)
{
    auto model = makeModel();
    QListView view;
    view.setModel(model.get());
    QList<PasteListItem> items;
    // Twelve rows whose numbers come from their position through pasteListOrder.
    for (int i = 0; i < 12; ++i) {
        History history;
        history.id = QUuid::createUuid();
        history.title = QStringLiteral("h%1").arg(i);
        items.append(row(history, pasteListOrder(i)));
    }
    model->applyRows(items);
    view.setCurrentIndex(model->index(4));
    // The selected record is remembered by id so it can be found again after the rows shift.
    const QUuid selected = items[4].id();

    History newest;
    newest.id = QUuid::createUuid();
    // A new record goes in at the top, and every old row moves down a place, taking the order of
    // its new position.
    QList<PasteListItem> next{ row(newest, 1) };
    for (int i = 0; i < 12; ++i) {
        PasteListItem item = items[i];
        item.order = pasteListOrder(i + 1);
        next.append(item);
    }
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->applyRows(next);
    // The selection follows its record to row 5 and shows its new number 6 (pasteListOrder(5)),
    // rather than staying on row 4.
    EXPECT_EQ(view.currentIndex().data(DiffableListModel::IDRole).toUuid(), selected);
    EXPECT_EQ(view.currentIndex().row(), 5);
    EXPECT_EQ(view.currentIndex().data(PasteListModel::OrderRole), 6);
    // The new first row, the nine that moved down a number and the one that lost its number.
    int repainted = 0;
    // Adds up the rows covered by every dataChanged range, both ends included; repeated or
    // overlapping signals would count twice and push the total above 11.
    for (const QList<QVariant>& signal : changed) {
        const auto from = signal[0].value<QModelIndex>();
        const auto to = signal[1].value<QModelIndex>();
        repainted += to.row() - from.row() + 1;
    }
    EXPECT_EQ(repainted, 11);
}

TEST_F(PasteRowsTest, ImagesAndFileKindsAreMadeOffTheMainThread)
{
    const History image
        = addHistory(QString(), 1, ContentType::Image, { { png, ImageFixtures::pngBytes(1200, 800, Qt::red) } }, [] {
              HistoryMetadata metadata;
              metadata.width = 1200;
              metadata.height = 800;
              return metadata;
          }());
    HistoryMetadata withFavicon;
    withFavicon.faviconUrl = QStringLiteral("https://example.com/favicon.ico");
    const History link = addHistory(QStringLiteral("https://example.com"), 2, ContentType::URL, {}, withFavicon);
    // Only the first link gets a favicon file, saved under its uppercase id; the second has the
    // same favicon URL but nothing on disk.
    FaviconFiles::shared().saveFavicon(ImageFixtures::pngBytes(64, 64, Qt::green), UUIDText::uppercase(link.id));
    const History missingFavicon
        = addHistory(QStringLiteral("https://example.org"), 3, ContentType::URL, {}, withFavicon);
    HistoryMetadata folderFiles;
    folderFiles.files = QStringList{ folder.path() };
    // A copied folder has no image; its artwork is expected to carry the folder's kind type
    // instead.
    const History folderCopy = addHistory(QStringLiteral("folder"), 4, ContentType::File, {}, folderFiles);

    auto model = makeModel();
    model->applyRows({ row(image), row(link), row(missingFavicon), row(folderCopy) });
    for (int i = 0; i < 4; ++i) {
        // Straight after applyRows no row has artwork yet, because it is made on another thread.
        EXPECT_FALSE(model->artwork(*model->itemAt(i))) << "nothing is read on the main thread at first";
    }
    // Polls until every row has artwork, including the row whose favicon is missing: that row
    // still gets artwork, just without an image.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (int i = 0; i < 4; ++i) {
            if (!model->artwork(*model->itemAt(i))) {
                return false;
            }
        }
        return true;
    }));
    const QImage thumbnail = *model->artwork(*model->itemAt(0))->image;
    EXPECT_EQ(thumbnail.size(), QSize(180, 120)) << "90 x 60 at two pixels per point";
    // The centre pixel checks that the decoded image was drawn into the thumbnail, not just sized.
    EXPECT_EQ(thumbnail.pixelColor(90, 60), QColor(Qt::red));
    // The 64-pixel favicon comes out at 40×40.
    EXPECT_EQ(model->artwork(*model->itemAt(1))->image->size(), QSize(40, 40));
    EXPECT_FALSE(model->artwork(*model->itemAt(2))->image);
    EXPECT_EQ(model->artwork(*model->itemAt(3))->fileKindType, "public.folder");

    // Called directly, make builds the artwork on the calling thread and returns it at once.
    const RowArtwork direct = PasteRowArtwork::make(image, width, sources());
    EXPECT_TRUE(direct.image.has_value());
}

TEST_F(PasteRowsTest, RowHeightsFollowTheirContent)
{
    auto model = makeModel();
    PasteItemDelegate delegate(*model);
    History oneLine;
    oneLine.id = QUuid::createUuid();
    oneLine.title = QStringLiteral("short");
    History twoLines = oneLine;
    twoLines.id = QUuid::createUuid();
    twoLines.title = QStringLiteral("first\nsecond");
    History longLine = oneLine;
    longLine.id = QUuid::createUuid();
    longLine.title = QString(300, u'w');
    const History picture = imageHistory(1200, 800);
    model->applyRows({ row(oneLine), row(twoLines), row(longLine), row(picture) });

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, rowWidth, 10);
    // The same font the delegate uses for titled rows; false selects the titled style.
    const QFont font = PasteItemDelegate::contentFont(option.font, false);
    const int line = WrappedText::heightOf(1, font);
    const int padding = 2 * verticalPadding;
    // A row is as tall as the larger of its text and its icon, plus the padding above and below.
    EXPECT_EQ(delegate.sizeHint(option, model->index(0)).height(), std::max(line, iconSide) + padding);
    EXPECT_EQ(delegate.sizeHint(option, model->index(1)).height(),
        std::max(WrappedText::heightOf(2, font), iconSide) + padding);
    // 300 w's wrap past the content width, so the row is two lines tall.
    EXPECT_EQ(delegate.sizeHint(option, model->index(2)).height(),
        std::max(WrappedText::heightOf(2, font), iconSide) + padding);
    // The picture's thumbnail is 60 tall (1200×800 fitted to 292×60), and that height decides its
    // row.
    EXPECT_EQ(delegate.sizeHint(option, model->index(3)).height(), 60 + padding);

    const QStringList lines = WrappedText(longLine.title, font, width, maximumLines).lines();
    // Text is cut at two lines, and the last line kept ends in an ellipsis (U+2026).
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // Explicit line breaks count too: a third line is dropped and the second gets the ellipsis.
    EXPECT_EQ(WrappedText(QStringLiteral("a\nb\nc"), font, width, maximumLines).lines(),
        QStringList({ "a", QStringLiteral("b") + QChar(0x2026) }));
}

// A row is as tall as the lines it paints, in every desktop font: every kind of line break and a wrapped text
// give two lines, painted between the row's paddings.
TEST_F(PasteRowsTest, EveryRowHoldsTheLinesItPaintsInEveryDesktopFontAtEveryScale)
{
    const QList<TestFonts::RowText>& texts = TestFonts::rowTexts();
    constexpr int margin = 30;
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        // Asserting rather than expecting stops the test when a font is missing, since a fallback
        // font would measure other lines.
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        auto model = makeModel();
        PasteItemDelegate delegate(*model);
        History blank;
        blank.id = QUuid::createUuid();
        // Row 0 is the reference drawing; each text's ink is found by comparing its painting
        // against this one.
        blank.title = QStringLiteral(" "); // an empty text in the row's own style: the row without its text
        QList<PasteListItem> rows{ row(blank) };
        for (const TestFonts::RowText& shown : texts) {
            History history;
            history.id = QUuid::createUuid();
            history.title = shown.title;
            rows.append(row(history));
        }
        model->applyRows(rows);
        QStyleOptionViewItem option;
        option.font = TestFonts::fontOf(desktopFont);
        // The model's rows are shifted by one from texts because row 0 is the blank reference.
        for (int index = 0; index < texts.size(); ++index) {
            const auto& [name, title, lines] = texts[index];
            SCOPED_TRACE(testing::Message() << TestFonts::nameOf(desktopFont) << ", " << name);
            option.rect = QRect(0, 0, rowWidth, 10);
            // Each row is painted at exactly the height its sizeHint gives, so ink outside the
            // paddings means the height is too small.
            option.rect.setHeight(delegate.sizeHint(option, model->index(index + 1)).height());
            const auto bands
                = TestFonts::inkBands(TestFonts::paintedRow(delegate, option, model->index(index + 1), margin),
                    TestFonts::paintedRow(delegate, option, model->index(0), margin), 0, rowWidth - 1);
            ASSERT_EQ(bands.size(), lines);
            // The painting is offset by the 30-pixel margin, so the paddings are measured from
            // there.
            EXPECT_GE(bands.first().first, margin + verticalPadding);
            EXPECT_LT(bands.last().second, margin + option.rect.height() - verticalPadding);
        }
    }
}

// A row's height asks whether its text fits on one line; measuring only part of a long text must give the
// answer measuring all of it gives, whatever the text's words, script or width, and the answer the row's
// painting gives (WrappedText), also for a width within a pixel of the text's.
TEST_F(PasteRowsTest, PartOfALongTextAnswersWhetherItFitsOnOneLineAsTheWholeDoes)
{
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod ");
    const QString texts[] = {
        words.repeated(6).trimmed(),
        QStringLiteral("short words"),
        QString(300, u'i') + QStringLiteral(" tail"), // narrow letters: the part is not wider yet
        QStringLiteral("ii ").repeated(60) + QString(200, u'W'), // the width only comes after many spaces
        QString(300, u'W'), // no space at all
        QStringLiteral("WWWW ").repeated(40),
        QStringLiteral("مرحبا بالعالم ").repeated(20).trimmed(), // joined letters, right to left
        QStringLiteral("e\u0301 ").repeated(100).trimmed(), // combining marks
        QStringLiteral("日本語のテキスト ").repeated(20).trimmed(),
        QStringLiteral("😀 ").repeated(80).trimmed(),
        QStringLiteral("word").repeated(3) + QStringLiteral(" x"),
        QStringLiteral("a few words of a row"),
    };
    for (const bool untitled : { false, true }) {
        // Both the titled and untitled fonts are checked, as they may measure the same text
        // differently.
        const QFont font = PasteItemDelegate::contentFont(QFont(), untitled);
        const QFontMetricsF metrics(font);
        for (const QString& sample : texts) {
            const qreal whole = metrics.horizontalAdvance(sample);
            // below is the whole width rounded down; below − 1, below and below + 1 test available
            // widths within a pixel of the text's real width.
            const int below = int(std::floor(whole));
            for (const int available : { 0, 1, 40, below / 2, below - 1, below, below + 1, 292, 600, 2000 }) {
                SCOPED_TRACE(testing::Message() << sample.left(20).toStdString() << " in " << available);
                // The answer must equal a full measurement, including at width 0, where any
                // non-empty text is wider.
                EXPECT_EQ(PasteItemDelegate::isWiderThan(metrics, sample, available), whole > available);
                // The check against WrappedText runs only for positive widths and for samples with
                // no leading or trailing whitespace.
                if (available > 0 && sample == sample.trimmed()) { // a row shows its text trimmed
                    EXPECT_EQ(PasteItemDelegate::isWiderThan(metrics, sample, available),
                        WrappedText(sample, font, available, maximumLines).lineCount() > 1);
                }
            }
        }
    }
}

TEST_F(PasteRowsTest, ASelectedRowIsFilledWithTheAccentColourAndOnlyNumberedRowsHaveABox)
{
    auto model = makeModel();
    PasteItemDelegate delegate(*model);
    History first;
    first.id = QUuid::createUuid();
    first.title = QStringLiteral("numbered");
    History later = first;
    later.id = QUuid::createUuid();
    // The first row is numbered 1 and the second has no number, with the same title in both.
    model->applyRows({ row(first, 1), row(later) });

    const auto draw = [&](int index, bool selected) { return drawnRow(delegate, model->index(index), selected); };
    const QColor accent = namedColor(NamedColor::Accent, QStyleOptionViewItem().palette);
    // Near the top-right corner, away from text and box, a selected row is filled with the accent
    // colour, while an unselected one stays transparent.
    EXPECT_EQ(draw(0, true).pixelColor(rowWidth - 2, 2).rgb(), accent.rgb());
    EXPECT_EQ(draw(0, false).pixelColor(rowWidth - 2, 2).alpha(), 0);
    // The number box's top edge, in the middle of the box.
    const auto boxEdge = [](const QImage& image) {
        int ink = 0;
        for (int y = 9; y <= 13; ++y) {
            ink += image.pixelColor(24, y).alpha();
        }
        return ink;
    };
    EXPECT_GT(boxEdge(draw(0, false)), 0);
    EXPECT_EQ(boxEdge(draw(1, false)), 0);
}

// On the accent fill of a selected row the kind's icon takes the highlighted text's colour, as the text does.
TEST_F(PasteRowsTest, ASelectedRowDrawsItsKindsIconInTheHighlightedTextColour)
{
    auto model = makeModel();
    PasteItemDelegate delegate(*model);
    History plain;
    plain.id = QUuid::createUuid();
    plain.title = QStringLiteral("a text");
    plain.contentType = ContentType::PlainText;
    model->applyRows({ row(plain, 1) });
    // The application palette is saved so it can be put back at the end for later tests.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    // A distinct green, so the icon's pixels can be told apart from the accent fill and the text.
    const QColor highlightedText(0, 220, 0);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    QApplication::setPalette(palette);

    const auto iconPixelsInHighlightedText = [&](bool selected) {
        const QImage image = drawnRow(delegate, model->index(0), selected);
        int pixels = 0;
        const int iconLeft = 12 + 24 + 8; // after the margin, the number box and the gap
        for (int y = 0; y < image.height(); ++y) {
            // Only the icon's column band is scanned, a band iconSide wide, over the row's full
            // height.
            for (int x = iconLeft; x < iconLeft + iconSide; ++x) {
                // A tolerance of 0.1 allows for anti-aliased icon edges that are close to the
                // colour but not exact.
                pixels += isSimilarColor(image.pixelColor(x, y), highlightedText, 0.1) ? 1 : 0;
            }
        }
        return pixels;
    };
    // Selected, the icon must show this colour in more than ten pixels; unselected, in none.
    EXPECT_GT(iconPixelsInHighlightedText(true), 10);
    EXPECT_EQ(iconPixelsInHighlightedText(false), 0);
    QApplication::setPalette(before);
}
