/*
 * Checks turning histories into snippets: how a history title is cut down to a snippet title, and
 * how a batch of histories is converted in one write. The title cases cover line breaks, trimming,
 * the 100-character cut and where that cut may fall. The conversion test checks folder, type,
 * usage, last-used date and RTF handling, and that a refused insert throws.
 */
#include "Store/ActionsTestSupport.h"

#include "Store/Folder/Folder.h"
#include "Store/History/HistorySnippetConversion.h"
#include "Store/Snippet/Snippet.h"
#include "TestClock.h"

#include <gtest/gtest.h>

using namespace ActionsTest;

namespace {

TEST(HistorySnippetConversion, TitlesKeepTheFirstHundredCharactersWithoutLineBreaks)
{
    struct Case {
        QString historyTitle;
        QString snippetTitle;
    };
    // Every kind of line break is removed with nothing put in its place. Spaces and tabs are
    // trimmed at both ends, but a no-break space is not. The cut counts user characters: 99 x plus
    // two emoji keeps one emoji (101 code units), and 150 e-with-accent pairs keep 100 pairs. In
    // the 99 y case the 100th character is the break itself, so "zzz" is lost. In the last case
    // "a" with 600 combining marks is one character, so it is kept whole with 99 b.
    const Case cases[] = {
        { QStringLiteral("first line\nsecond line"), QStringLiteral("first linesecond line") },
        { QStringLiteral("a\r\nb\u2028c\u2029d\u0085e\vf\fg"), QStringLiteral("abcdefg") },
        { QStringLiteral(" \t padded \t "), QStringLiteral("padded") },
        { QStringLiteral(" \n \n "), QString() },
        { QString(250, u'x'), QString(100, u'x') },
        { QString(99, u'y') + QStringLiteral("\nzzz"), QString(99, u'y') }, // cut first, then the break removed
        { QStringLiteral("\u00a0nbsp kept\u00a0"), QStringLiteral("\u00a0nbsp kept\u00a0") },
        // Characters as the user counts them: the cut never splits a surrogate pair or a letter from its accent.
        { QString(99, u'x') + QStringLiteral("\U0001F600\U0001F600"),
            QString(99, u'x') + QStringLiteral("\U0001F600") },
        { QStringLiteral("e\u0301").repeated(150), QStringLiteral("e\u0301").repeated(100) },
        // A character longer than the part of the text read first.
        { QStringLiteral("a") + QString(600, QChar(0x0301)) + QString(120, u'b'),
            QStringLiteral("a") + QString(600, QChar(0x0301)) + QString(99, u'b') },
    };
    // Only the first 30 characters are printed on failure, so the long inputs stay readable.
    for (const Case& c : cases) {
        EXPECT_EQ(snippetTitleFromHistoryTitle(c.historyTitle), c.snippetTitle)
            << c.historyTitle.left(30).toStdString();
    }
}

class HistorySnippetConversionTest : public HistoriesFixture { };

TEST_F(HistorySnippetConversionTest, HistoriesBecomePlainTextSnippetsInOneWriteKeepingRichTextAsRTF)
{
    // Fixes the clock, so every converted snippet's last-used date must be exactly this second.
    const TestClock clock(1'700'000'123);
    const History long250 = add(ContentType::PlainText, QString(250, u'w'), {});
    const History rich = add(ContentType::RTF, "bold", { { rtf, "{\\rtf1\\ansi {\\b bold}}" } });
    const History image = add(ContentType::Image, "", { { png, "png" } });
    Folder::Draft folderDraft;
    folderDraft.id = QUuid::createUuid();
    folderDraft.title = QStringLiteral("F");
    const QUuid folderID = *folderDraft.id;
    db->write([&](Database& d) { insertDrafts(d, QList<Folder::Draft>{ folderDraft }); });

    // The returned ids follow the input order, as the checks on ids[0] and ids[1] rely on.
    const QList<QUuid> ids = convertHistoriesToSnippets(*db, { long250, rich, image }, folderID, Persistence::shared());
    ASSERT_EQ(ids.size(), 3);
    const QList<Snippet> snippets
        = db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    ASSERT_EQ(snippets.size(), 3);
    // Every snippet, whatever its history's type, is stored as plain text in the given folder with
    // no uses.
    for (const Snippet& snippet : snippets) {
        EXPECT_TRUE(ids.contains(snippet.id));
        EXPECT_EQ(snippet.folderID, folderID);
        EXPECT_EQ(snippet.contentType, SnippetContentType::PlainText);
        EXPECT_EQ(snippet.usage, 0);
        EXPECT_EQ(snippet.lastUsedAt.toSecsSinceEpoch(), 1'700'000'123);
        if (snippet.id == ids[0]) {
            // The title is cut to 100 characters while the content keeps all 250.
            EXPECT_EQ(snippet.title.size(), 100);
            EXPECT_EQ(snippet.content.size(), 250);
            EXPECT_FALSE(snippet.rtfData);
        } else if (snippet.id == ids[1]) {
            // The RTF history keeps its RTF data alongside the plain text.
            ASSERT_TRUE(snippet.rtfData);
            EXPECT_TRUE(snippet.rtfData->contains("\\b"));
        }
    }

    // A failed insert throws.
    db->write([](Database& d) {
        // This trigger aborts every insert into snippets, so the conversion's write fails. A
        // missing folder is also accepted by the call.
        d.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON snippets BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    EXPECT_ANY_THROW(convertHistoriesToSnippets(*db, { long250 }, std::nullopt, Persistence::shared()));
}

} // namespace
