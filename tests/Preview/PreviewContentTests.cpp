/*
 * Checks how history items and snippets become preview content: the text, image or file view each
 * content type gets, and the sizes the preview takes from its text, its image and the screen. The
 * tests build content with buildHistoryPreviewContent or buildSnippetPreviewContent and read back
 * the plain text, the link targets, the image's device-independent size and the overall content
 * size. The small helpers in the anonymous namespace wrap PreviewTestSupport with defaults, so
 * that each case states only its content type, title, metadata and rows. A 1920 x 1080 screen is
 * the default environment, which fixes the image limits most cases expect.
 */
#include "Preview/PreviewContentBuilder.h"

#include "PreviewTestSupport.h"

#include "Extensions/PasteboardType.h"
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using namespace PreviewTestSupport;

// Passing std::nullopt models an unknown screen, which selects the fallback limits checked in
// PreviewImageRules.
PreviewEnvironment environment(std::optional<QSize> screen = QSize(1920, 1080))
{
    return testEnvironment(screen);
}

History history(ContentType type, const QString& title = {}, HistoryMetadata metadata = {})
{
    return makeHistory(type, title, std::move(metadata));
}

PasteboardItem item(const QString& type, const QByteArray& data = {})
{
    return makeRow(type, data);
}

// Yields an empty string when the content has no text document, as happens for image and file
// views, so comparisons do not need a null check.
QString text(const PreviewContent& content)
{
    return content.text ? content.text->toPlainText() : QString();
}

// The links of a document, in order.
QStringList links(const QTextDocument& document)
{
    QStringList hrefs;
    // Walks every fragment of every block, so a link split across formats or blocks shows up once
    // per fragment rather than once per address.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) {
                hrefs.append(fragment.fragment().charFormat().anchorHref());
            }
        }
    }
    return hrefs;
}

// The text buildHistoryPreviewContent is expected to give when the content type has nothing it can
// show.
const QString noPreview = QStringLiteral("No Preview");

} // namespace

TEST(PreviewTextSize, MeasuresShortTextsAndGivesLongOnesAFixedSize)
{
    QTextDocument word(QStringLiteral("word"));
    // Short texts are widened to a 350 minimum width, and the height stays above 54 even for a
    // single word.
    EXPECT_EQ(previewTextSize(word).width(), 350);
    EXPECT_GT(previewTextSize(word).height(), 54);

    // At 2048 characters the text is still measured rather than given the fixed size that 2049
    // characters get.
    QTextDocument measured(QString(2048, u'x'));
    EXPECT_NE(previewTextSize(measured), QSize(480, 600));
    // Wrapped at 450: its widest line is at most 450 wide.
    EXPECT_GT(previewTextSize(measured).width(), 400);
    // The extra 30 allows for padding around a text wrapped at 450.
    EXPECT_LE(previewTextSize(measured).width(), 450 + 30);
    QTextDocument long2049(QString(2049, u'x'));
    EXPECT_EQ(previewTextSize(long2049), QSize(480, 600));

    QTextDocument tall(QStringLiteral("line\n").repeated(200));
    // Two hundred lines would be far taller than 600, so the height is clamped to 600 while the
    // width is still measured.
    EXPECT_EQ(previewTextSize(tall).height(), 600);
}

TEST(PreviewImageRules, LimitsAndSizesFollowTheScreen)
{
    // The size adds 30 to the height, so 600 x 400 becomes 600 x 430; a 200 x 20 image is widened
    // to the 350 minimum and raised to a 60 height.
    EXPECT_EQ(previewImageSize(QSizeF(600, 400)), QSize(600, 430));
    EXPECT_EQ(previewImageSize(QSizeF(200, 20)), QSize(350, 60));
    // The limits depend on the screen: 800 x 720 on a 1920 x 1080 screen, 700 x 450 on an 800 x
    // 600 one, and 720 x 480 when the screen is unknown.
    EXPECT_EQ(previewImageLimits(QSize(1920, 1080)), QSize(800, 720));
    EXPECT_EQ(previewImageLimits(QSize(800, 600)), QSize(700, 450));
    EXPECT_EQ(previewImageLimits(std::nullopt), QSize(720, 480));
    // The thumbnail pixel size is twice the width limit: 1600 = 2 x 800, 1400 = 2 x 700, 1440 = 2
    // x 720.
    EXPECT_EQ(previewThumbnailPixelSize(QSize(1920, 1080)), 1600);
    EXPECT_EQ(previewThumbnailPixelSize(QSize(800, 600)), 1400);
    EXPECT_EQ(previewThumbnailPixelSize(std::nullopt), 1440);
}

TEST(PreviewImageRules, AnImageIsShownAtHalfItsFittedPixels)
{
    struct Case {
        QSize pixels;
        std::optional<QSize> screen;
        QSizeF shown;
        QSize size;
    };
    // The image is fitted into the screen's limits and then shown at half its pixels. For example
    // 1200 x 800 fits into 800 x 720 as 800 x 533, which shows as 400 x 266.5, and 266.5 + 30
    // rounds to 297. 1440 x 960 with no screen fits into 720 x 480, shows as 360 x 240 and takes
    // 360 x 270.
    const Case cases[] = {
        { QSize(1200, 800), QSize(2560, 1440), QSizeF(400, 266.5), QSize(400, 297) }, // fitted into 800 x 720
        { QSize(700, 300), QSize(1920, 1080), QSizeF(350, 150), QSize(350, 180) },
        { QSize(400, 40), QSize(1920, 1080), QSizeF(200, 20), QSize(350, 60) },
        { QSize(1440, 960), std::nullopt, QSizeF(360, 240), QSize(360, 270) }, // within 720 x 480
    };
    for (const Case& c : cases) {
        const auto content = buildHistoryPreviewContent(history(ContentType::Image),
            { item(QString(PasteboardType::png), ImageFixtures::pngBytes(c.pixels.width(), c.pixels.height())) },
            environment(c.screen));
        // The streamed width names the failing case, because the loop runs all four cases inside
        // one test.
        ASSERT_TRUE(content.image) << c.pixels.width();
        EXPECT_EQ(content.image->deviceIndependentSize(), c.shown) << c.pixels.width();
        EXPECT_EQ(content.size, c.size) << c.pixels.width();
        // An image preview carries no text document alongside its image.
        EXPECT_FALSE(content.text);
    }
}

TEST(PreviewContent, TextsByContentType)
{
    const QString dynamic = QStringLiteral("dyn.ah62d4rv4gu80g55rf3w1u2prsb0gnpxrte01k8puqy");
    struct Case {
        const char* name;
        History history;
        QList<PasteboardItem> items;
        QString text;
    };
    // The plain-text title keeps its markup as literal characters. A data item lists a header and
    // then every row's type in row order, so a repeated type appears each time. RTF with no RTF
    // row falls back to the title. An image, file or colour with nothing usable gives the No
    // Preview text.
    const Case cases[] = {
        { "plain text, shown as text", history(ContentType::PlainText, QStringLiteral("<b>not bold</b>")), {},
            QStringLiteral("<b>not bold</b>") },
        { "data without a title", history(ContentType::Data),
            { item(QString(PasteboardType::string)), item(dynamic), item(QString(PasteboardType::string)) },
            QStringLiteral("Clipboard Types\npublic.utf8-plain-text\ncom.example.my-type\npublic.utf8-plain-text") },
        { "rich text without RTF", history(ContentType::RTF, QStringLiteral("fallback")), {},
            QStringLiteral("fallback") },
        { "rich text", history(ContentType::RTF, QStringLiteral("title")),
            { item(QString(PasteboardType::rtf), "{\\rtf1 {\\b Bold} text}") }, QStringLiteral("Bold text") },
        { "image without an image", history(ContentType::Image), {}, noPreview },
        { "file without files", history(ContentType::File), {}, noPreview },
        { "no colour", history(ContentType::Color, QStringLiteral("not a colour")), {}, noPreview },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(buildHistoryPreviewContent(c.history, c.items, environment())), c.text) << c.name;
    }
}

TEST(PreviewContent, LinksShowTheirTitleAndAddressWithTheAddressLinked)
{
    HistoryMetadata titled;
    // The page title is trimmed of its surrounding spaces and newline before it is shown above the
    // address.
    titled.urlName = QStringLiteral("  Example Domain \n");
    const auto withTitle = buildHistoryPreviewContent(
        history(ContentType::URL, QStringLiteral("https://example.com/a b"), titled), {}, environment());
    EXPECT_EQ(text(withTitle), QStringLiteral("Example Domain\nhttps://example.com/a b"));
    // The shown address keeps its space, but the link target is percent-encoded, so a space
    // becomes %20.
    EXPECT_EQ(links(*withTitle.text), QStringList{ QStringLiteral("https://example.com/a%20b") });
    // The title's block has a bottom margin of 5, which separates it from the address line below.
    EXPECT_EQ(withTitle.text->begin().blockFormat().bottomMargin(), 5);

    const auto bare
        = buildHistoryPreviewContent(history(ContentType::URL, QStringLiteral("not a url")), {}, environment());
    EXPECT_EQ(text(bare), QStringLiteral("not a url"));
    // A title that is not an address is shown as plain text with no link.
    EXPECT_TRUE(links(*bare.text).isEmpty());
}

TEST(PreviewContent, FilesAreListedWithLinksOnlyWhenTheRowsMatchThePaths)
{
    QTemporaryDir folder;
    QStringList paths;
    QList<PasteboardItem> rows;
    for (const char* name : { "a.txt", "b.txt", "c.txt" }) {
        paths.append(writeFile(folder, QString::fromLatin1(name)));
        rows.append(fileRow(paths.back()));
    }
    const HistoryMetadata metadata = filesMetadata(paths);

    const auto listed = buildHistoryPreviewContent(history(ContentType::File, {}, metadata), rows, environment());
    // Each path is one line, a bullet and a tab followed by the full path, joined in the order the
    // paths were written.
    EXPECT_EQ(text(listed), QStringLiteral("•\t") + paths.join(QStringLiteral("\n•\t")));
    EXPECT_EQ(links(*listed.text).size(), 3);

    // Once one row no longer matches its path, none of the files is linked, yet the listed text
    // stays the same.
    rows.removeLast();
    const auto unlinked = buildHistoryPreviewContent(history(ContentType::File, {}, metadata), rows, environment());
    EXPECT_EQ(text(unlinked), text(listed));
    EXPECT_TRUE(links(*unlinked.text).isEmpty());
}

TEST(PreviewContent, ASingleFileGetsTheFileViewAndAnImageFileItsThumbnail)
{
    QTemporaryDir folder;
    const QString document = writeFile(folder, QStringLiteral("notes.txt"), "twelve bytes");
    HistoryMetadata metadata = filesMetadata({ document });
    const auto single = buildHistoryPreviewContent(
        history(ContentType::File, document, metadata), { fileRow(document) }, environment());
    // A single file gets the file view alone, without a text document or an image.
    ASSERT_TRUE(single.file);
    EXPECT_FALSE(single.text);
    EXPECT_FALSE(single.image);
    EXPECT_EQ(single.file->path, document);
    // The size is the file's byte count: the twelve characters written into it.
    EXPECT_EQ(single.file->size, 12);
    EXPECT_EQ(single.file->typeIdentifier, QStringLiteral("public.plain-text"));
    EXPECT_FALSE(single.file->thumbnail);
    // With no thumbnail, the file view takes a fixed 350 x 130.
    EXPECT_EQ(single.size, QSize(350, 130));

    const QString picture = writeFile(folder, QStringLiteral("picture.png"), ImageFixtures::pngBytes(1000, 500));
    metadata.files = QStringList{ picture };
    metadata.width = 1000;
    metadata.height = 500;
    const auto thumbnail = buildHistoryPreviewContent(
        history(ContentType::File, picture, metadata), { fileRow(picture) }, environment());
    ASSERT_TRUE(thumbnail.image);
    // A 1000 x 500 image file is shown at half its pixels, 500 x 250, and the content adds 30 to
    // the height, giving 500 x 280.
    EXPECT_EQ(thumbnail.image->deviceIndependentSize(), QSizeF(500, 250));
    EXPECT_EQ(thumbnail.size, QSize(500, 280));

    QFile::remove(picture); // the file is gone: the one path is listed instead
    const auto gone = buildHistoryPreviewContent(
        history(ContentType::File, picture, metadata), { fileRow(picture) }, environment());
    EXPECT_EQ(text(gone), QStringLiteral("•\t") + picture);
}

TEST(PreviewContent, AColourIsAStarInThatColourOnADiscWhenItIsWhite)
{
    HistoryMetadata metadata;
    metadata.color = QStringLiteral("#00FF00");
    struct Case {
        History history;
        QColor centre;
    };
    const Case cases[] = {
        { history(ContentType::Color, QStringLiteral("#FF0000")), QColor(Qt::red) },
        { history(ContentType::Color, QStringLiteral("green please"), metadata), QColor(0, 255, 0) },
        { history(ContentType::Color, QStringLiteral("#FFFFFF")), QColor(Qt::white) },
    };
    for (const Case& c : cases) {
        const auto content = buildHistoryPreviewContent(c.history, {}, environment());
        ASSERT_TRUE(content.image) << c.history.title.toStdString();
        // Every colour preview has the same 40 x 40 image and a 350 x 86 content size.
        EXPECT_EQ(content.size, QSize(350, 86));
        EXPECT_EQ(content.image->deviceIndependentSize(), QSizeF(40, 40));
        const QImage& image = *content.image;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).rgb(), c.centre.rgb())
            << c.history.title.toStdString();
    }
    // White sits on a disc: the corner of the star's square near the disc's edge is not transparent.
    const auto white
        = buildHistoryPreviewContent(history(ContentType::Color, QStringLiteral("white")), {}, environment());
    // The sample point sits four pixels below the top middle of the image. Only the disc drawn
    // behind a white star leaves that point opaque, and the named colour white is expected to take
    // that path too.
    EXPECT_GT(white.image->pixelColor(white.image->width() / 2, 4).alpha(), 0);
}

TEST(SnippetPreviewContent, TitleAndContentOrWhicheverThereIs)
{
    struct Case {
        QString title;
        QString content;
        std::optional<QByteArray> rtf;
        QString text;
    };
    // A title and content are joined by a blank line, and either one alone is shown by itself.
    // With neither, the text is Empty Content. Valid RTF replaces both, while data that is not RTF
    // falls back to the title and content.
    const Case cases[] = {
        { QStringLiteral("Title"), QStringLiteral("Body"), {}, QStringLiteral("Title\n\nBody") },
        { QStringLiteral("Title"), QString(), {}, QStringLiteral("Title") },
        { QString(), QStringLiteral("Body"), {}, QStringLiteral("Body") },
        { QString(), QString(), {}, QStringLiteral("Empty Content") },
        { QStringLiteral("Title"), QStringLiteral("Body"), QByteArray("{\\rtf1 Rich {\\i body}}"),
            QStringLiteral("Rich body") },
        { QStringLiteral("Title"), QStringLiteral("Body"), QByteArray("not rtf"), QStringLiteral("Title\n\nBody") },
    };
    for (const Case& c : cases) {
        Snippet snippet;
        snippet.title = c.title;
        snippet.content = c.content;
        snippet.rtfData = c.rtf;
        // Only cases with RTF bytes are marked as rich text, so the plain cases never touch
        // rtfData.
        snippet.contentType = c.rtf ? SnippetContentType::RichText : SnippetContentType::PlainText;
        EXPECT_EQ(text(buildSnippetPreviewContent(snippet, environment())), c.text) << c.text.toStdString();
    }
}

TEST(FileListIndent, GrowsWithTheNumberOfFiles)
{
    // The indent steps up with each extra digit in the count: 18 for one digit, 28 for two, 32 for
    // three, 42 for four and 54 for five.
    const std::pair<qsizetype, qreal> cases[] = { { 1, 18 }, { 9, 18 }, { 10, 28 }, { 99, 28 }, { 100, 32 },
        { 999, 32 }, { 1000, 42 }, { 9999, 42 }, { 10000, 54 } };
    for (const auto& [count, indent] : cases) {
        EXPECT_EQ(fileListIndent(count), indent) << count;
    }
}
