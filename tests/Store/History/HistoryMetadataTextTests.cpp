/*
 * Checks the one-line metadata summary built from a History, in its row form and its preview form,
 * and the summary built from a Snippet. Each case is compared as plain text through the text
 * helper, so styling is left out of the table; only OnlyTheSeparatorsAreColoured looks at the
 * styled runs. The History cases cover each content type, and the Snippet test covers the form
 * with and without an abbreviation.
 */
#include "Store/History/HistoryMetadataText.h"
#include "Store/Snippet/SnippetMetadataText.h"

#include "Extensions/MetadataText.h"

#include <gtest/gtest.h>

namespace {

// Every expected line with more than one part joins them with this: an en space, a bullet and
// another en space.
const QString bullet = QStringLiteral("\u2002\u2022\u2002");

// Only content type, title and metadata are set, so each case's text can depend only on these
// three.
History history(ContentType type, const QString& title, HistoryMetadata metadata = {})
{
    History h;
    h.contentType = type;
    h.title = title;
    h.metadata = std::move(metadata);
    return h;
}

// Width and height are optional, so a case can leave the pixel size out while still giving file
// sizes.
HistoryMetadata sized(std::optional<qint64> width, std::optional<qint64> height, QList<qint64> fileSizes)
{
    HistoryMetadata metadata;
    metadata.width = width;
    metadata.height = height;
    metadata.fileSizes = std::move(fileSizes);
    return metadata;
}

// The sizes list may be shorter than the count, as in the "data items" case with three items and
// two sizes.
HistoryMetadata items(qint64 count, QList<qint64> sizes)
{
    HistoryMetadata metadata;
    metadata.itemCount = count;
    metadata.itemSizes = std::move(sizes);
    return metadata;
}

// An absent line stays nullopt, which is how a case states that no text is shown at all.
std::optional<QString> text(const std::optional<StyledText>& styled)
{
    return styled ? std::optional(styled->plainText()) : std::nullopt;
}

// Going by the cases, preview adds the line count for text and the file size for images and data,
// which the row leaves out.
const MetadataTextOptions row;
const MetadataTextOptions preview{ true, true, true };

} // namespace

TEST(HistoryMetadataText, RowsAndPreviewLinesByContentType)
{
    struct Case {
        const char* name;
        History history;
        std::optional<QString> inRow;
        std::optional<QString> inPreview;
    };
    // Worked cases: "a\r\nb" is four code units but counts as 3 characters and 2 lines, so CR LF
    // counts as one character and one break; empty text is still 1 line. Sizes are decimal:
    // 2'000'000 bytes is "2 MB", 2048 is "2 KB", and 1000 + 2000 gives "3 KB" beside a count of 3.
    // Two items with no sizes read "Zero KB", while a single item with no size gives no line. A
    // zero width drops the pixel size.
    const Case cases[] = {
        { "one-line text", history(ContentType::PlainText, QStringLiteral("hello")), QStringLiteral("5 characters"),
            QStringLiteral("1 line") + bullet + QStringLiteral("5 characters") },
        { "empty text", history(ContentType::PlainText, QString()), QStringLiteral("0 characters"),
            QStringLiteral("1 line") + bullet + QStringLiteral("0 characters") },
        { "CR LF text", history(ContentType::RTF, QStringLiteral("a\r\nb")), QStringLiteral("3 characters"),
            QStringLiteral("2 lines") + bullet + QStringLiteral("3 characters") },
        { "colour", history(ContentType::Color, QStringLiteral("#FF0000\n")), QStringLiteral("8 characters"),
            QStringLiteral("8 characters") },
        { "image without pixel size", history(ContentType::Image, QString(), sized({}, {}, { 2048 })), std::nullopt,
            QStringLiteral("2 KB") },
        { "image with pixel size", history(ContentType::Image, QString(), sized(1920, 1080, { 2'000'000 })),
            QStringLiteral("1920 \u00D7 1080"), QStringLiteral("1920 \u00D7 1080") + bullet + QStringLiteral("2 MB") },
        { "zero width", history(ContentType::Image, QString(), sized(0, 1080, { 2'000'000 })), std::nullopt,
            QStringLiteral("2 MB") },
        { "two files", history(ContentType::File, QString(), sized({}, {}, { 10, 20 })), std::nullopt, std::nullopt },
        { "one data item with a size", history(ContentType::Data, QString(), items(1, { 2048 })),
            QStringLiteral("2 KB"), QStringLiteral("2 KB") },
        { "one data item without size", history(ContentType::Data, QString(), items(1, {})), std::nullopt,
            std::nullopt },
        { "data items without sizes", history(ContentType::Data, QString(), items(2, {})),
            QStringLiteral("2 items") + bullet + QStringLiteral("Zero KB"),
            QStringLiteral("2 items") + bullet + QStringLiteral("Zero KB") },
        { "data items", history(ContentType::Data, QString(), items(3, { 1000, 2000 })),
            QStringLiteral("3 items") + bullet + QStringLiteral("3 KB"),
            QStringLiteral("3 items") + bullet + QStringLiteral("3 KB") },
        // A host written "WWW." keeps it and is only lower-cased; "www." as written is left out.
        { "link", history(ContentType::URL, QStringLiteral("https://WWW.Example.com/page")),
            QStringLiteral("www.example.com"), QStringLiteral("www.example.com") },
        { "link with www.", history(ContentType::URL, QStringLiteral("https://www.Example.com/page")),
            QStringLiteral("example.com"), QStringLiteral("example.com") },
        { "link that is no URL", history(ContentType::URL, QStringLiteral("not a link")), std::nullopt, std::nullopt },
    };
    // Each case is checked under both option sets, with its name streamed so a failure names the
    // case.
    for (const Case& c : cases) {
        EXPECT_EQ(text(metadataText(c.history, row)), c.inRow) << c.name;
        EXPECT_EQ(text(metadataText(c.history, preview)), c.inPreview) << c.name;
    }
}

// A preview with a pixel size and a file size has two parts, which gives three runs: part,
// separator, part.
TEST(HistoryMetadataText, OnlyTheSeparatorsAreColoured)
{
    const auto line = metadataText(history(ContentType::Image, QString(), sized(4, 3, { 12 })), preview);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->runs().size(), 3);
    EXPECT_FALSE(line->runs().at(0).color);
    EXPECT_EQ(line->runs().at(1).color, NamedColor::TertiaryLabel);
    EXPECT_FALSE(line->runs().at(2).color);
}

// "hello\nworld" has 11 characters over 2 lines, and the type name comes first when there is no
// abbreviation.
TEST(SnippetMetadataText, StartsWithTheAbbreviationInSemiboldWhenThereIsOne)
{
    Snippet snippet;
    snippet.contentType = SnippetContentType::RichText;
    snippet.content = QStringLiteral("hello\nworld");
    EXPECT_EQ(metadataText(snippet).plainText(),
        QStringLiteral("Rich Text") + bullet + QStringLiteral("2 lines") + bullet + QStringLiteral("11 characters"));

    snippet.abbreviation = QStringLiteral("SIG");
    const StyledText line = metadataText(snippet);
    EXPECT_TRUE(line.plainText().startsWith(QStringLiteral("SIG") + bullet + QStringLiteral("Rich Text")));
    // The abbreviation is its own first run, set DemiBold at 11 pixels. The rest of the line keeps
    // the form checked above.
    const StyledRun& abbreviation = line.runs().front();
    EXPECT_EQ(abbreviation.weight, QFont::DemiBold);
    EXPECT_EQ(abbreviation.pixelSize, 11);
}
