// What the history list's actions do to a database of their own, a fake pasteboard and a fake desktop.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "RowDrags.h"

#include "Core/NotificationCenter.h"
#include "Extensions/ColorExtensions.h"
#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryRowButtonBar.h"
#include "ImageFixtures.h"
#include "MainWindow/History/HistoryRowActions.h"
#include "MainWindow/History/HistorySaveAs.h"
#include "MainWindow/History/HistoryTableView.h"
#include "PasteboardItemFixtures.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "RichText/RtfReader.h"
#include "Store/Folder/Folder.h"
#include "Store/Snippet/Snippet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace MainWindowTest;
using namespace ActionsTest;
using namespace std::chrono_literals;

namespace {

// Fixture for the list's actions: on top of MainWindowFixture's list, database, fake pasteboard,
// desktop, chooser and alerts, it adds helpers that select rows and read back snippets and
// histories.
class HistoryActionsTest : public MainWindowFixture {
protected:
    // Where a test that sets `assets` to it has the list read asset files; it outlives the list.
    GatedPersistence gated;

    // Shows the histories and selects these of them.
    void select(const QList<History>& histories, int listed)
    {
        // Waits until the list shows `listed` rows, so that every history's index can be found
        // before it is selected.
        ASSERT_TRUE(waitForRows(list(), listed));
        QItemSelection selection;
        for (const History& history : histories) {
            const QModelIndex index = list().model()->indexOf(history.id);
            selection.select(index, index);
        }
        // Replaces any earlier selection in one step with the rows of all the given histories.
        list().tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // With no histories the selection is only cleared, and the current index is left as it
        // was.
        if (!histories.isEmpty()) {
            // The last history given becomes the current row without changing the selection, so
            // behaviour tied to the current row, such as where the Share menu opens, follows it.
            list().tableView()->selectionModel()->setCurrentIndex(
                list().model()->indexOf(histories.last().id), QItemSelectionModel::NoUpdate);
        }
    }

    QList<Snippet> snippets()
    {
        // Sorted by title ascending so tests can index the snippets in a known order; an empty
        // title sorts first.
        return db->read([](Database& database) {
            return fetchAll<Snippet>(database, Request(Snippet::table()).order({ Snippet::TableColumns::title.asc() }));
        });
    }

    // True while the history's row is still in the database, whatever the list shows.
    bool stored(const History& history) { return fetchHistory(*db, history.id).has_value(); }
};

// Several texts go back as one, one per line in the list's order.
TEST_F(HistoryActionsTest, CopyPutsTheHistoriesBackMarkedTransientAndMovesThemUp)
{
    // Of the three texts, histories[0] is the newest and listed first with the title "h0", so the
    // rows read h0, h1, h2 from the top.
    const QList<History> histories = addTexts(3);
    // Selected bottom-up, yet the expected text is "h1\nh2": the rows are joined top to bottom as
    // listed, not in the order they were selected.
    select({ histories[2], histories[1] }, 3);
    list().perform(HistoryVerb::Copy);
    // The pasteboard is written asynchronously, so the test waits for the first write instead of
    // checking at once.
    ASSERT_TRUE(waitForWrites(1));
    const QList<PasteboardItemData> written = pasteboard.writes().first();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].string(text), QStringLiteral("h1\nh2"));
    EXPECT_TRUE(written[0].hasType(transient));
    // The copy dates are written on the database's writer thread, after the pasteboard.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // Both copied rows must get a copy date later than the newest history's old one, which is
        // what moves them to the top.
        return copiedAtOf(*db, histories[2]) > histories[0].copiedAt
            && copiedAtOf(*db, histories[1]) > histories[0].copiedAt;
    }));
}

// A Copy right after the user copied in another program, whose answer is slow to come, waits until the recorder has
// that copy: written over before, the user's copy would be lost.
TEST_F(HistoryActionsTest, CopyWaitsUntilTheCopyJustMadeInAnotherProgramIsRecorded)
{
    const QList<History> histories = addTexts(2);
    // A real recorder over the same database and fakes, polling the fake pasteboard as it would
    // the system one.
    PasteboardMonitor recorder(db, *assets, FaviconFiles::shared(), pasteboard, workspace);
    UntakenCopies copies;
    // The tracker hears of the recorder's copies; handing it to the list through `untakenCopies`
    // makes the list's Copy wait on it.
    copies.watch(recorder);
    recorder.startPolling();
    untakenCopies = &copies;
    select({ histories[1] }, 2);

    // Reads of the fake pasteboard are held, so the recorder cannot finish taking the other
    // program's copy yet.
    pasteboard.holdReads();
    pasteboard.setContent({ PasteboardItemFixtures::item({ { text, QByteArrayLiteral("copied elsewhere") } }) });
    list().perform(HistoryVerb::Copy);
    // With background work settled and the read still held, nothing may have been written: the
    // list's Copy is waiting for the recorder.
    finishBackgroundWork();
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(recorder.isCapturing()) << "the copy is taken at once, not at the next tick";

    // Once reads go through, the recorder stores the other copy, and only then is "h1" written.
    pasteboard.releaseReads();
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_EQ(pasteboard.writes().first().first().string(text), QStringLiteral("h1"));
    // The other program's text was kept as a history of its own rather than being written over.
    const QList<History> stored = db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    EXPECT_TRUE(
        std::any_of(stored.begin(), stored.end(), [](const History& h) { return h.title == "copied elsewhere"; }));
}

TEST_F(HistoryActionsTest, CopyAsPlainTextWritesOnlyPlainTextForms)
{
    // An RTF history that also has a plain text form, and an image that has only PNG data.
    const History rich = add(ContentType::RTF, "rich", { { rtf, "{\\rtf1 rich}" }, { text, "rich" } });
    const History image = add(ContentType::Image, "", { { png, ImageFixtures::pngBytes(4, 4) } });
    // The image has no plain text form, so Copy as Plain Text on it alone writes nothing at all.
    select({ image }, 2);
    list().perform(HistoryVerb::CopyAsPlainText);
    finishBackgroundWork();
    EXPECT_TRUE(pasteboard.writes().isEmpty());

    // With both selected, only the rich row contributes, and its single item holds the text type
    // plus the transient marker without the RTF form.
    select({ rich, image }, 2);
    list().perform(HistoryVerb::CopyAsPlainText);
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_EQ(pasteboard.writes().first().first().types(), QStringList({ text, transient }));
}

TEST_F(HistoryActionsTest, DeleteRemovesTheRowsWithTheirAssetAndPageIconFiles)
{
    // With the fourth field set, the item's data holds the name of an asset file instead of the
    // bytes, as the lines below read it.
    const History big = add(ContentType::PlainText, "big", { { text, QByteArray(200'000, 'b'), 0, true } });
    const History kept = add(ContentType::PlainText, "kept", { { text, "kept" } });
    // The item's data is decoded as the asset file's name inside the assets folder.
    const QString asset = QString::fromUtf8(
        db->read([&](Database& d) { return fetchPasteboardItems(d, big.id); }).first().data.value_or(QByteArray()));
    const QString assetPath = Persistence::shared().assetsPath() + u'/' + asset;
    ASSERT_TRUE(QFile::exists(assetPath));
    // A page icon file named by the history's uppercase id, so that Delete has a second file to
    // remove.
    FaviconFiles::shared().saveFavicon("icon", UUIDText::uppercase(big.id));
    const QString faviconPath = FaviconFiles::shared().directory() + u'/' + UUIDText::uppercase(big.id);
    ASSERT_TRUE(QFile::exists(faviconPath));

    select({ big }, 2);
    list().perform(HistoryVerb::Delete);
    // Deletion runs in the background; all of it finishes before the database and files are
    // checked.
    finishBackgroundWork();
    EXPECT_FALSE(stored(big));
    EXPECT_TRUE(stored(kept));
    EXPECT_FALSE(QFile::exists(assetPath));
    EXPECT_FALSE(QFile::exists(faviconPath));
    // Only "kept" is still listed.
    EXPECT_TRUE(waitForRows(list(), 1));
}

TEST_F(HistoryActionsTest, ReturnCopiesTextsThenOpensLinksAndFiles)
{
    // A real file that the file history points at, so that it can be opened.
    const QUrl file = makeFile("notes.txt");
    const History words = add(ContentType::PlainText, "words", { { text, "words" } });
    const History link = add(ContentType::URL, "https://example.com/", { { text, "https://example.com/" } });
    const History stored = add(ContentType::File, "notes.txt", { fileRow(file) });
    select({ words, link, stored }, 3);
    // Return on a mixed selection copies the texts and opens the rest.
    list().openOrCopy();
    ASSERT_TRUE(waitForWrites(1));
    // Only the text goes to the pasteboard; the link and the file are opened, not copied.
    EXPECT_EQ(pasteboard.writes().first().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().string(text), QStringLiteral("words"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return desktop.openedURLs().size() == 2; }));
    // Links and files are opened in list order, the link first.
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>({ QUrl("https://example.com/"), file }));
}

TEST_F(HistoryActionsTest, CopyOfAnImageReadsItsFileOnAWorkerThenWritesThePasteboard)
{
    // Asset files are read through the gate, which can hold a read and records which thread made
    // it.
    assets = &gated;
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    const History image = add(ContentType::Image, "", { { png, pngData, 0, true } });
    select({ image }, 1);
    // Waits until row 0's content is loaded, so Copy's work starts from a row that is already
    // shown.
    ASSERT_TRUE(waitForContent(list(), 0));

    // While shut, the gate holds every read until it is opened.
    gated.shut();
    list().perform(HistoryVerb::Copy);
    // The read has begun on some thread and is now held.
    ASSERT_TRUE(gated.waitForRead());
    EXPECT_TRUE(pasteboard.writes().isEmpty()); // the interface thread went on while the file is read
    gated.open();
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_EQ(pasteboard.writes().first().first().data(png), std::optional(pngData));
    EXPECT_TRUE(pasteboard.writes().first().first().hasType(transient));
    // The gate never saw a read from the main thread.
    EXPECT_FALSE(gated.readOnMainThread());
    // The copy date is still stamped after the pasteboard write.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return copiedAtOf(*db, image) > image.copiedAt; }));
}

TEST_F(HistoryActionsTest, ACopyAskedForLaterWinsOverOneWhoseReadEndsLater)
{
    assets = &gated;
    const History image = add(ContentType::Image, "", { { png, ImageFixtures::pngBytes(8, 8), 0, true } });
    const History words = add(ContentType::PlainText, "words", { { text, "words" } });
    // The image is selected, and both rows' content is loaded before any copy starts.
    select({ image }, 2);
    ASSERT_TRUE(waitForContent(list(), 0));
    ASSERT_TRUE(waitForContent(list(), 1));

    gated.shut();
    list().perform(HistoryVerb::Copy); // its file's read is held
    ASSERT_TRUE(gated.waitForRead());
    // While the image's read is held, the text is selected and copied; its write needs no asset
    // read, so it completes.
    select({ words }, 2);
    list().perform(HistoryVerb::Copy);
    ASSERT_TRUE(waitForWrites(1));
    // Released now, the image's read finishes, but that older request must not write over the
    // newer copy.
    gated.open();
    finishBackgroundWork();
    // Still only one write: the image's copy was dropped.
    ASSERT_EQ(pasteboard.writes().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().string(text), QStringLiteral("words"));
    // The image's copy date was never restamped, so the dropped copy left no trace in the database
    // either.
    EXPECT_EQ(copiedAtOf(*db, image), image.copiedAt);
}

// A history whose file is read while the list's Delete or the window's closing comes in: the copy is dropped.
// The caption is stored in the row itself, so only the copy's own check keeps it off the pasteboard.
TEST_F(HistoryActionsTest, ACopyWhoseHistoryOrListWentDuringItsReadWritesNothing)
{
    assets = &gated;
    // Copies a fresh captioned image, holds its asset read, runs `meanwhile`, then releases the
    // read and checks that no write was added.
    const auto copyHoldingTheRead = [&](const std::function<void()>& meanwhile) {
        const History image = add(
            ContentType::Image, "caption", { { text, "caption" }, { png, ImageFixtures::pngBytes(8, 8), 0, true } });
        // Each case expects one row, because the first case's image is deleted before the second
        // case adds its own.
        select({ image }, 1);
        ASSERT_TRUE(waitForContent(list(), 0));
        // The write count is taken per case, so each case compares only with its own starting
        // point.
        const qsizetype writes = pasteboard.writes().size();
        gated.shut();
        list().perform(HistoryVerb::Copy);
        ASSERT_TRUE(gated.waitForRead());
        meanwhile();
        gated.open();
        finishBackgroundWork();
        EXPECT_EQ(pasteboard.writes().size(), writes);
    };
    {
        SCOPED_TRACE("deleted");
        copyHoldingTheRead([&] {
            // Deletes the selected image while its read is held.
            list().perform(HistoryVerb::Delete);
            ASSERT_TRUE(waitForRows(list(), 0));
        });
    }
    {
        SCOPED_TRACE("list closed");
        // Destroys the list itself while the read is held; the copy must then write nothing.
        copyHoldingTheRead([&] { m_list.reset(); });
    }
}

TEST_F(HistoryActionsTest, OpenShowAndOpenSourceURLReachTheDesktopOrAlert)
{
    const QUrl file = makeFile("report.pdf");
    // Metadata naming the page a history came from, used by Open Source URL.
    HistoryMetadata fromPage;
    fromPage.sourceURL = QStringLiteral("https://source.example/page");
    const History storedFile = add(ContentType::File, "report.pdf", { fileRow(file) });
    // A text with no pasteboard items, so it has no file to show or open.
    const History words = add(ContentType::PlainText, "words", {});
    // The metadata is set directly in SQL; the id column is matched by the lowercase UUID text.
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE id = ?"),
            { SqlValue(QString::fromUtf8(fromPage.toJson())), SqlValue(UUIDText::lowercase(words.id)) });
    });

    select({ storedFile }, 2);
    // Show in File Manager on a file history hands the file's local path to the desktop.
    list().perform(HistoryVerb::ShowInFinder);
    finishBackgroundWork();
    // One reveal call, holding the single path.
    EXPECT_EQ(desktop.revealed(), QList<QStringList>{ { file.toLocalFile() } });

    select({ words }, 2);
    // A text has no file to show or open, so each of the two actions raises an alert instead.
    list().perform(HistoryVerb::ShowInFinder);
    finishBackgroundWork();
    list().perform(HistoryVerb::Open);
    finishBackgroundWork();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Failed to Show In File Manager"));
    EXPECT_EQ(alerts[1].message, QStringLiteral("Failed to Open"));
    EXPECT_EQ(alerts[1].informativeText, QStringLiteral("Files may have been deleted."));

    // Open Source URL on the same text opens the page stored in its metadata.
    list().perform(HistoryVerb::OpenSourceURL);
    finishBackgroundWork();
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>{ QUrl("https://source.example/page") });
}

TEST_F(HistoryActionsTest, SaveAsWritesTheFirstImageRowsBytesUnderTheOfferedNameReadingThemOnAWorker)
{
    assets = &gated;
    // The length is passed explicitly so the embedded zero byte stays in the array.
    const QByteArray tiff("II*\0 stored tiff bytes", 22);
    const QByteArray pngData = ImageFixtures::pngBytes(6, 4);
    // A caption, a TIFF form stored as an asset file and an inline PNG; Save As picks the first
    // image form, which is the TIFF.
    const History image = add(ContentType::Image, "",
        { { text, "caption" }, { QString(PasteboardType::tiff), tiff, 0, true }, { png, pngData } });
    select({ image }, 1);
    const QString target = folder.filePath(QStringLiteral("saved.tif"));
    // The fake chooser will answer the next offer with this path.
    chooser.answerWith(target);
    list().perform(HistoryVerb::SaveAs);
    // The chooser is shown asynchronously, once the history has been read.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chooser.offers().size() == 1; }));
    EXPECT_TRUE(chooser.offers().first().proposedName.endsWith(QStringLiteral(".tif")));
    // Eight characters come before the four-character extension.
    EXPECT_EQ(chooser.offers().first().proposedName.size(), 8 + 4);
    EXPECT_EQ(chooser.offers().first().directory, QDir::homePath()) << "the test's home has no pictures folder";
    finishBackgroundWork();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), tiff); // the asset's contents, not its name
    EXPECT_TRUE(alerts.isEmpty());
    // The TIFF bytes came through the gate, read on a worker.
    EXPECT_GT(gated.reads(), 0);
    EXPECT_FALSE(gated.readOnMainThread());
}

// Save As asks in the folder the user last saved into, else in the desktop's pictures folder, else at home; a
// folder that has gone since is passed over.
TEST_F(HistoryActionsTest, SaveAsAsksInTheLastFolderUsedElseThePicturesFolderElseHome)
{
    // Looked up fresh each run; it must lie under the test's own home so that the test may create
    // and remove it.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_TRUE(pictures.startsWith(QDir::homePath())) << "the test's own home";
    // Removes the pictures folder when the test ends, also when an assertion ends it early.
    const auto removePictures = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
    const QString chosen = folder.filePath(QStringLiteral("chosen"));
    const History image = add(ContentType::Image, "", { { png, ImageFixtures::pngBytes(6, 4) } });
    select({ image }, 1);
    // One step: what to change first, which folder should be offered, and how the chooser answers.
    struct Case {
        const char* name;
        std::function<void()> before;
        QString offered;
        QString answer = {}; // none: cancelled
    };
    // The steps depend on each other: the second saves into `chosen`, which makes it the last
    // folder used for the third, and the last two remove those folders one at a time.
    const Case cases[] = {
        { "nothing saved yet, no pictures folder", [] {}, QDir::homePath() },
        { "nothing saved yet",
            [&] {
                ASSERT_TRUE(QDir().mkpath(pictures));
                ASSERT_TRUE(QDir().mkpath(chosen));
            },
            pictures, chosen + QStringLiteral("/saved.png") },
        { "saved into a folder", [] {}, chosen },
        { "that folder has gone", [&] { ASSERT_TRUE(QDir(chosen).removeRecursively()); }, pictures },
        { "so has the pictures folder", [&] { ASSERT_TRUE(QDir(pictures).removeRecursively()); }, QDir::homePath() },
    };
    // Each step counts the offers before acting and waits for exactly one more.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const qsizetype offered = chooser.offers().size();
        // An empty answer cancels, so only the second step actually saves.
        chooser.answerWith(c.answer);
        list().perform(HistoryVerb::SaveAs);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return chooser.offers().size() == offered + 1; }));
        EXPECT_EQ(chooser.offers().last().directory, c.offered);
        // Each save or cancel finishes before the next step changes the folders.
        finishBackgroundWork();
    }
    // Neither cancelling nor saving raised an alert.
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(HistoryActionsTest, SaveAsReportsWhatCannotBeSavedAndAsksNothingWithoutAnImage)
{
    // A text, an image whose asset file is about to be deleted, and an image with inline PNG.
    const History words = add(ContentType::PlainText, "words", { { text, "words" } });
    const History missing = add(ContentType::Image, "", { { png, ImageFixtures::pngBytes(3, 3), 0, true } });
    const History fine = add(ContentType::Image, "", { { png, ImageFixtures::pngBytes(3, 3) } });
    // A text has no image form, so the chooser is never shown.
    select({ words }, 3);
    list().perform(HistoryVerb::SaveAs);
    finishBackgroundWork();
    EXPECT_TRUE(chooser.offers().isEmpty());

    const QString asset = QString::fromUtf8(
        db->read([&](Database& d) { return fetchPasteboardItems(d, missing.id); }).first().data.value_or(QByteArray()));
    // Deleting the asset file leaves the row pointing at a file that no longer exists.
    QFile::remove(Persistence::shared().assetsPath() + u'/' + asset);
    select({ missing }, 3);
    // The chooser answers, so only the read of the missing data can fail.
    chooser.answerWith(folder.filePath(QStringLiteral("gone.png")));
    list().perform(HistoryVerb::SaveAs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alerts.size() == 1; }));
    EXPECT_EQ(alerts[0].message, QStringLiteral("Failed to Save"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Quorvane was unable to retrieve data from histories."));

    select({ fine }, 3);
    // A target inside a folder that does not exist makes the write itself fail.
    chooser.answerWith(folder.filePath(QStringLiteral("no/such/folder/x.png")));
    list().perform(HistoryVerb::SaveAs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alerts.size() == 2; }));
    EXPECT_EQ(alerts[1].message, QStringLiteral("Failed to Save"));
    // A reason is given for this failure, whatever its wording.
    EXPECT_FALSE(alerts[1].informativeText.isEmpty());

    chooser.answerWith(QString()); // cancelled
    list().perform(HistoryVerb::SaveAs);
    finishBackgroundWork();
    // A cancelled Save As adds no alert.
    EXPECT_EQ(alerts.size(), 2);
    // A type the name helper does not know still gets a PNG extension.
    EXPECT_EQ(proposedImageFileName(QStringLiteral("org.example.unknown")).right(4), QStringLiteral(".png"));
}

TEST_F(HistoryActionsTest, ConvertToSnippetInsertsAllThenShowsTheFirst)
{
    // Three kinds of history: a two-line title, an RTF history, and one whose title is only
    // whitespace.
    const History twoLines = add(ContentType::PlainText, "first line\nsecond line", {});
    const History rich = add(ContentType::RTF, "bold words", { { rtf, "{\\rtf1\\ansi {\\b bold} words}" } });
    const History blank = add(ContentType::PlainText, " \n\t\n ", {});
    select({ twoLines, rich, blank }, 3);
    // Records requests to show a snippet; the whole conversion should make just one.
    QSignalSpy selectedSnippet(&requests, &NotificationCenter::shouldSelectSnippet);
    list().perform(HistoryVerb::ConvertToSnippet);
    finishBackgroundWork();

    const QList<Snippet> made = snippets();
    // Each selected history became one snippet, read back sorted by title.
    ASSERT_EQ(made.size(), 3);
    // A title made only of whitespace comes out empty, while the content keeps that whitespace
    // unchanged.
    EXPECT_EQ(made[0].title, QString());
    EXPECT_EQ(made[0].content, QStringLiteral(" \n\t\n "));
    EXPECT_EQ(made[1].title, QStringLiteral("bold words"));
    // The RTF history becomes a plain text snippet that keeps its RTF data.
    EXPECT_EQ(made[1].contentType, SnippetContentType::PlainText);
    ASSERT_TRUE(made[1].rtfData);
    EXPECT_TRUE(made[1].rtfData->startsWith("{\\rtf1"));
    // Newlines are taken out of the title, so "first line\nsecond line" becomes "first linesecond
    // line", while the content keeps the line break.
    EXPECT_EQ(made[2].title, QStringLiteral("first linesecond line"));
    EXPECT_EQ(made[2].content, QStringLiteral("first line\nsecond line"));
    for (const Snippet& snippet : made) {
        // Converted without a folder, no snippet has a folder or an abbreviation.
        EXPECT_FALSE(snippet.folderID);
        EXPECT_TRUE(snippet.abbreviation.isEmpty());
    }
    // Exactly one show request is made for all three snippets.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selectedSnippet.size() == 1; }));
    // The window's selected list switches to the snippets list.
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Snippets"));
}

TEST_F(HistoryActionsTest, ConvertingIntoAFolderShowsThatFolder)
{
    Folder::Draft folderDraft;
    folderDraft.id = QUuid::createUuid();
    folderDraft.title = QStringLiteral("Work");
    // A folder is written directly to the database for the snippets to go into.
    db->write([&](Database& d) { insertDrafts(d, QList<Folder::Draft>{ folderDraft }); });
    const History words = add(ContentType::PlainText, "words", {});
    select({ words }, 1);
    QSignalSpy selectedSnippet(&requests, &NotificationCenter::shouldSelectSnippet);
    // Converts into that folder by its id, not through the plain verb.
    list().convertToSnippets(*folderDraft.id);
    finishBackgroundWork();
    ASSERT_EQ(snippets().size(), 1);
    EXPECT_EQ(snippets().first().folderID, folderDraft.id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selectedSnippet.size() == 1; }));
    // The selected list becomes the folder, keyed by its uppercase UUID text.
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), UUIDText::uppercase(*folderDraft.id));
}

TEST_F(HistoryActionsTest, AFailedConversionIsReportedAndSwitchesNothing)
{
    const History words = add(ContentType::PlainText, "words", {});
    select({ words }, 1);
    // The trigger makes every insert into snippets abort, so the conversion's write fails.
    db->write([](Database& d) {
        d.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON snippets BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    QSignalSpy selectedSnippet(&requests, &NotificationCenter::shouldSelectSnippet);
    list().perform(HistoryVerb::ConvertToSnippet);
    finishBackgroundWork();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Failed to Convert to Snippet"));
    // No show request arrives within half a second.
    EXPECT_FALSE(selectedSnippet.wait(500));
    // The selected list stays on the history list.
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("History"));
}

TEST_F(HistoryActionsTest, ShareOffersAMailOfTheTextsAndFiles)
{
    const QUrl file = makeFile("a.txt");
    const History words = add(ContentType::PlainText, "words", { { text, "words" } });
    const History storedFile = add(ContentType::File, "a.txt", { fileRow(file) });
    select({ words, storedFile }, 2);
    // The toolbar's menu says it is loading until the histories are read off the interface thread.
    QMenu holder;
    // Fills the holder menu for the current selection; just after the call it holds only the
    // loading entry.
    list().menus().loadShareMenuForSelection(holder);
    EXPECT_EQ(menuTitles(holder), QStringList{ "Loading…" });
    // Once the histories have been read, the menu offers the mail entry.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return menuTitles(holder) == QStringList{ "Email" }; }));
    // Triggering it hands the files and the texts to the fake desktop's mail.
    holder.actions().first()->trigger();
    ASSERT_EQ(desktop.emails().size(), 1);
    EXPECT_EQ(desktop.emails().first().files, QList<QUrl>{ file });
    EXPECT_EQ(desktop.emails().first().text, QStringLiteral("words"));

    // The action's menu opens below its row once the read is back.
    list().perform(HistoryVerb::Share);
    // The menu opened by the Share verb becomes the application's active popup.
    ASSERT_TRUE(TestSupport::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    // storedFile is the current row, since select makes the last history given current; the menu's
    // top-left must sit at that row's bottom-left in screen coordinates.
    const QRect row = list().tableView()->visualRect(list().model()->indexOf(storedFile.id));
    EXPECT_EQ(QApplication::activePopupWidget()->pos(), list().tableView()->viewport()->mapToGlobal(row.bottomLeft()));
    // Closed, so that the next Share can open a popup of its own.
    QApplication::activePopupWidget()->close();

    // An image is mailed as a file of its own, written off the interface thread.
    const History image = add(ContentType::Image, "", { { png, ImageFixtures::pngBytes(4, 4) } });
    // Only the image is selected now, among three rows.
    select({ image }, 3);
    list().perform(HistoryVerb::Share);
    ASSERT_TRUE(TestSupport::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* imageMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(imageMenu, nullptr);
    ASSERT_EQ(menuTitles(*imageMenu), QStringList{ "Email" });
    imageMenu->actions().first()->trigger();
    // The menu is closed by hand after its entry has run.
    imageMenu->close();
    ASSERT_EQ(desktop.emails().size(), 2);
    ASSERT_EQ(desktop.emails().last().files.size(), 1);
    // The attachment must be a PNG file with the image's 4 by 4 size.
    QImage attached(desktop.emails().last().files.first().toLocalFile(), "PNG");
    EXPECT_EQ(attached.size(), QSize(4, 4));
    // An image on its own adds no text to the mail.
    EXPECT_TRUE(desktop.emails().last().text.isEmpty());
}

TEST_F(HistoryActionsTest, ADeleteOfHistoriesDeletedMeanwhileLeavesEveryOtherHistoryAndFileAlone)
{
    // Two large texts whose data go to asset files, and one small text.
    const History gone = add(ContentType::PlainText, "gone", { { text, QByteArray(200'000, 'g'), 0, true } });
    const History doomed = add(ContentType::PlainText, "doomed", { { text, "doomed" } });
    const History kept = add(ContentType::PlainText, "kept", { { text, QByteArray(200'000, 'k'), 0, true } });
    const QString keptAsset = Persistence::shared().assetsPath() + u'/'
        + QString::fromUtf8(db->read([&](Database& d) { return fetchPasteboardItems(d, kept.id); })
                                .first()
                                .data.value_or(QByteArray()));
    // A page icon for the kept history, which must survive the deletes.
    FaviconFiles::shared().saveFavicon("icon", UUIDText::uppercase(kept.id));
    const QString keptFavicon = FaviconFiles::shared().directory() + u'/' + UUIDText::uppercase(kept.id);
    // Selects the history about to be deleted elsewhere together with the one the list deletes.
    select({ gone, doomed }, 3);

    // Another window deletes one of the targets before the list has heard of it; the same Delete comes twice.
    deleteHistoriesIgnoringErrors(*db, { gone }, Persistence::shared(), FaviconFiles::shared());
    list().perform(HistoryVerb::Delete);
    list().perform(HistoryVerb::Delete);
    // Both Deletes and their file removals finish before anything is checked.
    finishBackgroundWork();
    // Only "kept" is still listed; neither the history already gone nor the repeated Delete raised
    // an alert.
    ASSERT_TRUE(waitForRows(list(), 1));
    EXPECT_FALSE(stored(doomed));
    EXPECT_TRUE(stored(kept));
    // The kept history's asset and icon files are untouched.
    EXPECT_TRUE(QFile::exists(keptAsset));
    EXPECT_TRUE(QFile::exists(keptFavicon));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(list().model()->idAt(0), kept.id);
}

// The list over a database that counts the reads and writes asked for on the interface thread: the actions read
// the histories, and what else they need, on workers, and still act.
class ActionsOffTheInterfaceThreadTest : public RefusingListFixture {
protected:
    // Asset files that tell which threads read them; a test that sets `assets` to it has the list read them there.
    ActionsTest::GatedPersistence files;

    // Dates a given number of seconds after a fixed base, so a larger argument means a later,
    // newer copy.
    QDateTime at(int seconds) { return QDateTime::fromSecsSinceEpoch(1'000'000 + seconds, Qt::UTC); }
};

TEST_F(ActionsOffTheInterfaceThreadTest, DeleteReadsAndWritesOnAWorkerAndRemovesTheFiles)
{
    // Written through the counting database before counting starts.
    const History big = insertHistory(
        *refusing, ContentType::PlainText, "big", { { text, QByteArray(200'000, 'b'), 0, true } }, at(1));
    const History kept = insertHistory(*refusing, ContentType::PlainText, "kept", { { text, "kept" } }, at(2));
    const QString assetPath = Persistence::shared().assetsPath() + u'/'
        + QString::fromUtf8(refusing->read([&](Database& d) { return fetchPasteboardItems(d, big.id); })
                                .first()
                                .data.value_or(QByteArray()));
    ASSERT_TRUE(QFile::exists(assetPath));
    FaviconFiles::shared().saveFavicon("icon", UUIDText::uppercase(big.id));
    const QString faviconPath = FaviconFiles::shared().directory() + u'/' + UUIDText::uppercase(big.id);
    // Both rows must be listed before the selection, which here is made by id.
    ASSERT_TRUE(waitForRows(refusingList(), 2));
    select({ big.id });
    // Counting starts here, so only the action's own reads and writes on the interface thread are
    // counted.
    refusing->countReadsFromNow();

    refusingList().perform(HistoryVerb::Delete);
    // The row leaves the list even though the work ran on a worker.
    ASSERT_TRUE(waitForRows(refusingList(), 1));
    finishBackgroundWork();
    // No read and no write ran on the interface thread.
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
    EXPECT_EQ(refusing->writesOnInterfaceThread(), 0);
    EXPECT_EQ(refusingList().model()->idAt(0), kept.id);
    EXPECT_FALSE(QFile::exists(assetPath));
    EXPECT_FALSE(QFile::exists(faviconPath));
}

TEST_F(ActionsOffTheInterfaceThreadTest, OpeningRevealingAndConvertingReadOnAWorkerAndStillAct)
{
    const QUrl file = makeFile("notes.txt");
    HistoryMetadata fromPage;
    fromPage.sourceURL = QStringLiteral("https://source.example/page");
    HistoryMetadata oneFile;
    // The file metadata lists this history's local path.
    oneFile.files = QStringList{ file.toLocalFile() };
    const History link = insertHistory(
        *refusing, ContentType::URL, "https://example.com/", { { text, "https://example.com/" } }, at(1));
    const History stored
        = insertHistory(*refusing, ContentType::File, "notes.txt", { fileRow(file) }, at(2), std::nullopt, oneFile);
    const History words = insertHistory(
        *refusing, ContentType::PlainText, "words", { { text, "words" } }, at(3), std::nullopt, fromPage);
    // Three rows, newest first: the text, the file, the link.
    ASSERT_TRUE(waitForRows(refusingList(), 3));
    QSignalSpy selectedSnippet(&requests, &NotificationCenter::shouldSelectSnippet);

    // One step: the rows to select, what to do, and how to tell it is done.
    struct Case {
        const char* name;
        QList<QUuid> selected;
        std::function<void()> act;
        std::function<bool()> done;
    };
    // The steps share the fake desktop, so later checks count on earlier ones: Open opens two
    // URLs, and Return on the file makes a third.
    const Case cases[] = {
        { "Open", { link.id, stored.id }, [&] { refusingList().perform(HistoryVerb::Open); },
            [&] {
                return desktop.openedURLs() == QList<QUrl>({ QUrl("https://example.com/"), file });
            } },
        { "Return on a file", { stored.id }, [&] { refusingList().openOrCopy(); },
            [&] { return desktop.openedURLs().size() == 3 && desktop.openedURLs().last() == file; } },
        { "Show in File Manager", { stored.id }, [&] { refusingList().perform(HistoryVerb::ShowInFinder); },
            [&] { return desktop.revealed() == QList<QStringList>{ { file.toLocalFile() } }; } },
        { "Open Source URL", { words.id }, [&] { refusingList().perform(HistoryVerb::OpenSourceURL); },
            [&] { return desktop.openedURLs().last() == QUrl("https://source.example/page"); } },
        { "Convert to Snippet", { words.id }, [&] { refusingList().perform(HistoryVerb::ConvertToSnippet); },
            [&] { return selectedSnippet.size() == 1; } },
    };
    // Each step selects, restarts the counters and waits for its effect.
    for (const Case& c : cases) {
        select(c.selected);
        refusing->countReadsFromNow();
        c.act();
        // The step's name tells which one failed.
        EXPECT_TRUE(TestSupport::waitUntil(c.done)) << c.name;
        EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << c.name;
        EXPECT_EQ(refusing->writesOnInterfaceThread(), 0) << c.name;
    }
    // None of the steps raised an alert.
    EXPECT_TRUE(alerts.isEmpty());
}

// A drag carries its data as it starts: a pressed row's image is read on a worker from the press on, and a drag the
// pointer asks for before that read ran starts once it has, the interface thread neither reading nor waiting,
// also while the thread pool is busy with other work; let go before, there is no drag.
TEST_F(ActionsOffTheInterfaceThreadTest, ADragReadsItsDataOnAWorkerAndStartsOnceItIsInAlsoWhenThePoolIsBusy)
{
    // Asset reads go through `files`, which records the thread each read ran on.
    assets = &files;
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    const History image = insertHistory(*refusing, ContentType::Image, "", { { png, pngData, 0, true } }, at(1));
    ASSERT_TRUE(waitForRows(refusingList(), 1));
    ASSERT_TRUE(waitForContent(refusingList(), 0));
    HistoryTableView& table = *refusingList().tableView();
    const QRect row = table.visualRect(refusingList().model()->indexOf(image.id));
    // A point inside the row, clear of the buttons at the right end, where a press and move start
    // a drag.
    const QPoint pressed(row.left() + 150, row.top() + 4);

    // Runs once holding the button down and once letting go before the data has been read.
    for (const bool letGoFirst : { false, true }) {
        SCOPED_TRACE(letGoFirst ? "let go before the data is in" : "held");
        // Catches the drags the table starts, and sends the press, move and release.
        TestSupport::DragCatcher catcher(table);
        // Fills the thread pool, so the image's read cannot run until the pool is released.
        TestSupport::BusyThreadPool busy;
        refusing->countReadsFromNow();
        // The press starts the read and the move asks for the drag.
        catcher.pressAndMove(pressed);
        // Events run for a while, but the read is still queued behind the busy pool.
        TestSupport::spin(100ms);
        EXPECT_EQ(catcher.drags(), 0);
        // The table keeps the drag waiting instead of blocking on the read.
        EXPECT_TRUE(table.isDragWaiting());
        if (letGoFirst) {
            // If the button is let go before the data is in, the waiting drag is dropped.
            catcher.release();
        }
        // With the pool freed the read runs and, if the button is still held, the drag starts.
        busy.release();
        finishBackgroundWork();
        // The interface thread never read from the database in either run.
        EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
        if (letGoFirst) {
            EXPECT_EQ(catcher.drags(), 0);
            continue;
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return catcher.carried().has_value(); }));
        // The drag carries the image's PNG bytes under the PNG MIME type.
        EXPECT_EQ(catcher.carried()->value(QStringLiteral("image/png")), pngData);
        EXPECT_GT(files.reads(), 0);
        EXPECT_FALSE(files.readOnMainThread());
    }
}

} // namespace

// Each content kind offers its own buttons first and always ends with Copy and Delete.
TEST(HistoryRowActions, EachKindOffersItsOwnButtonsThenCopyAndDelete)
{
    struct Case {
        ContentType type;
        QList<HistoryVerb> actions;
    };
    // Expected order per kind: a link adds Open, RTF adds Copy as Plain Text, an image adds Save
    // As, and a file adds both Show in File Manager and Open.
    const Case cases[] = {
        { ContentType::PlainText, { HistoryVerb::Copy, HistoryVerb::Delete } },
        { ContentType::Color, { HistoryVerb::Copy, HistoryVerb::Delete } },
        { ContentType::Data, { HistoryVerb::Copy, HistoryVerb::Delete } },
        { ContentType::URL, { HistoryVerb::Open, HistoryVerb::Copy, HistoryVerb::Delete } },
        { ContentType::RTF, { HistoryVerb::CopyAsPlainText, HistoryVerb::Copy, HistoryVerb::Delete } },
        { ContentType::Image, { HistoryVerb::SaveAs, HistoryVerb::Copy, HistoryVerb::Delete } },
        { ContentType::File, { HistoryVerb::ShowInFinder, HistoryVerb::Open, HistoryVerb::Copy, HistoryVerb::Delete } },
    };
    for (const Case& c : cases) {
        QList<HistoryVerb> actions;
        for (const HistoryRowButton& button : historyRowActions(c.type)) {
            // Every verb that a button shows is one the list offers.
            EXPECT_TRUE(offersHistoryVerb(button.verb));
            actions.append(button.verb);
        }
        // The kind's raw value names the failing case.
        EXPECT_EQ(actions, c.actions) << ContentTypes::rawValue(c.type);
    }

    // Side by side at the right end, inside the row; a point between two buttons hits neither.
    const QRect row(0, 100, 400, 60);
    const QRect first = historyRowButtonRect(row, 0, 3);
    const QRect last = historyRowButtonRect(row, 2, 3);
    EXPECT_TRUE(row.contains(first) && row.contains(last));
    // More than one pixel separates the first button from the second.
    EXPECT_LT(first.right(), historyRowButtonRect(row, 1, 3).left() - 1);
    // The last button ends within 20 pixels of the row's right edge.
    EXPECT_GT(last.right(), row.right() - 20);
    // The last button's centre maps back to index 2.
    EXPECT_EQ(historyRowButtonAt(row, 3, last.center()), 2);
    // Two pixels right of the first button's edge falls in the gap and hits no button.
    EXPECT_EQ(historyRowButtonAt(row, 3, QPoint(first.right() + 2, first.center().y())), -1);
    // A point 100 pixels in from the row's left is far from all the buttons.
    EXPECT_EQ(historyRowButtonAt(row, 3, QPoint(row.left() + 100, first.center().y())), -1);
}

TEST_F(HistoryActionsTest, RowButtonsActOnTheirOwnRowAndLeaveTheSelection)
{
    // Rows read h0, h1, h2 from the top, and only h0 is selected.
    const QList<History> histories = addTexts(3);
    select({ histories[0] }, 3);
    // Clicks the button for `verb` on the history's row, taking its rect from the row's rect, the
    // verb's place among its kind's buttons, and their count.
    const auto press = [&](const History& history, HistoryVerb verb) {
        HistoryTableView& table = *list().tableView();
        const int row = list().model()->rowOf(history.id);
        const QList<HistoryRowButton> actions = historyRowActions(history.contentType);
        const auto found = std::find_if(
            actions.cbegin(), actions.cend(), [&](const HistoryRowButton& button) { return button.verb == verb; });
        // The kind must offer the verb at all.
        ASSERT_NE(found, actions.cend());
        const QRect button = historyRowButtonRect(table.visualRect(list().model()->index(row)),
            static_cast<int>(found - actions.cbegin()), static_cast<int>(actions.size()));
        // The click goes to the viewport at the button's centre, as a user's would.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    };

    // Copy on h2's row copies h2, not the selected h0.
    press(histories[2], HistoryVerb::Copy);
    ASSERT_TRUE(waitForWrites(1));
    ASSERT_EQ(pasteboard.writes().first().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().string(text), QStringLiteral("h2"));

    // Delete on h1's row removes only h1.
    press(histories[1], HistoryVerb::Delete);
    ASSERT_TRUE(waitForRows(list(), 2));
    EXPECT_FALSE(stored(histories[1]));
    EXPECT_TRUE(stored(histories[0]) && stored(histories[2]));
    // The selection still holds h0 alone.
    ASSERT_EQ(selectedRows(*list().tableView()).size(), 1);
    EXPECT_EQ(list().model()->idAt(selectedRows(*list().tableView()).first()), histories[0].id);

    // Elsewhere on a row a press selects it as usual.
    const QRect other = list().tableView()->visualRect(list().model()->indexOf(histories[2].id));
    // This click lands 120 pixels in from the left, away from the buttons.
    QTest::mouseClick(
        list().tableView()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(other.left() + 120, other.center().y()));
    // value(0, -1) gives -1 when nothing is selected, instead of reading past the end of the list.
    EXPECT_EQ(list().model()->idAt(selectedRows(*list().tableView()).value(0, -1)), histories[2].id);
    // The plain click on the row copied nothing more.
    EXPECT_EQ(pasteboard.writes().size(), 1);
}

// Rows that come or go under a pointer at rest bring another history under it, often of another kind with as
// many buttons (a link's Open and an image's Save As…): the buttons become that history's, and the one pressed
// runs the verb it shows on the history it stands on.
TEST_F(HistoryActionsTest, RowButtonsShowAndRunTheVerbsOfTheHistoryThatComesUnderAStillPointer)
{
    const QUrl url(QStringLiteral("https://example.com/page"));
    // A fixed base plus seconds, so a larger argument is listed higher.
    const auto copyAt = [](int seconds) { return QDateTime::fromSecsSinceEpoch(1'000'000 + seconds, Qt::UTC); };
    const auto addLink = [&](int seconds) {
        return insertHistory(*db, ContentType::URL, url.toString(), { { text, url.toEncoded() } }, copyAt(seconds));
    };
    const auto addImage = [&](int seconds) {
        // A 400 by 60 image makes its row taller than a text or link row.
        return insertHistory(
            *db, ContentType::Image, QString(), { { png, ImageFixtures::pngBytes(400, 60) } }, copyAt(seconds));
    };
    const auto addText = [&](int seconds) {
        return insertHistory(
            *db, ContentType::PlainText, QStringLiteral("words"), { { text, "words" } }, copyAt(seconds));
    };
    struct Case {
        const char* name;
        // The histories listed, newest first, the pointer resting on the second (near its top, or its bottom
        // where the rows above it are shorter); then what changes.
        std::function<void()> list;
        std::function<void()> change;
        int rowsBefore;
        int rowsAfter;
        bool nearBottom = false;
    };
    // Holds the newest text in the deleting cases, so that their change can remove it.
    std::optional<History> first;
    // The comma operator inserts left to right, so the later, newer history is listed above; for
    // example an image at 10 and a link at 20 list the link first and the image under the pointer,
    // until the text at 30 pushes the link there.
    const Case cases[] = {
        { "a copy comes over a link and an image", [&] { addImage(10), addLink(20); }, [&] { addText(30); }, 2, 3 },
        { "a copy comes over an image and a link", [&] { addLink(10), addImage(20); }, [&] { addText(30); }, 2, 3 },
        { "the row above a link goes", [&] { addImage(10), addLink(20), first = addText(30); },
            [&] { deleteHistoriesIgnoringErrors(*db, { *first }, Persistence::shared(), FaviconFiles::shared()); }, 3,
            2 },
        { "the row above an image goes", [&] { addLink(10), addImage(20), first = addText(30); },
            [&] { deleteHistoriesIgnoringErrors(*db, { *first }, Persistence::shared(), FaviconFiles::shared()); }, 3,
            2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list.
        db->write([](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); });
        ASSERT_TRUE(waitForRows(list(), 0));
        c.list();
        HistoryTableView& table = *list().tableView();
        HistoryListModel& model = *list().model();
        ASSERT_TRUE(waitForRows(list(), c.rowsBefore));
        // A fixed window size keeps the rows in the same places from case to case.
        list().window()->resize(640, 500);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
        const QRect second = table.visualRect(model.index(1));
        // The pointer rests 100 pixels left of the row's centre, either near its top or five
        // pixels above its bottom. In the last case, once the text goes, the rows move up by the
        // text row's height, and a point just above the taller image row's bottom then falls in
        // the link row below it.
        const QPoint pointer(second.center().x() - 100, c.nearBottom ? second.bottom() - 5 : second.top() + 12);
        QTest::mouseMove(table.viewport(), pointer);
        // The buttons must be on row 1 before the rows change.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }));
        const QUuid before = model.idAt(1);
        const ContentType kindBefore = model.contentTypeAt(1);

        c.change();
        ASSERT_TRUE(waitForRows(list(), c.rowsAfter));
        // The row the pointer now rests on, found from its unchanged position.
        const int under = table.indexAt(pointer).row();
        ASSERT_GE(under, 0);
        const QUuid history = model.idAt(under);
        const ContentType kind = model.contentTypeAt(under);
        ASSERT_NE(history, before);
        ASSERT_NE(kind, kindBefore) << "the pointer rests on a history of another kind";
        QStringList expected;
        // The expected tooltips are the kind's verb titles with that character removed, since that
        // is how the tooltips show them.
        for (const HistoryRowButton& button : historyRowActions(kind)) {
            expected.append(historyVerbTitle(button.verb).remove(QChar(0x2026)));
        }
        const auto shown = [&] {
            QStringList titles;
            for (const QAbstractButton* button : list().rowButtons().buttons()) {
                titles.append(button->toolTip());
            }
            return titles;
        };
        EXPECT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == under && shown() == expected; }))
            << shown().join(u", ").toStdString() << " shown over a row that offers "
            << expected.join(u", ").toStdString();

        // The first button is the kind's own: Open for the link, Save As… for the image.
        const QList<QUrl> opened = desktop.openedURLs();
        const qsizetype offered = chooser.offers().size();
        ASSERT_FALSE(list().rowButtons().buttons().isEmpty());
        // The click goes to the first button widget itself.
        QTest::mouseClick(list().rowButtons().buttons().first(), Qt::LeftButton);
        finishBackgroundWork();
        // A link's Open opens one more URL and offers no save; an image's Save As shows the
        // chooser and opens nothing.
        if (kind == ContentType::URL) {
            EXPECT_EQ(desktop.openedURLs().size(), opened.size() + 1);
            EXPECT_EQ(chooser.offers().size(), offered) << "an image's Save As ran";
        } else {
            EXPECT_EQ(chooser.offers().size(), offered + 1);
            EXPECT_EQ(desktop.openedURLs().size(), opened.size()) << "a link's Open ran";
        }
        // Moving the pointer out of the viewport clears the hover before the next case.
        QTest::mouseMove(table.viewport(), QPoint(-50, -50));
    }
}

// Rows that come under a pointer at rest take the buttons from where the list last saw the pointer: asking the
// display where it is costs a round trip, and rows move on every copy. Once a menu has held the pointer, which
// the list cannot follow meanwhile, the display is asked.
TEST_F(HistoryActionsTest, RowsComingUnderAStillPointerTakeTheButtonsFromWhereTheListLastSawIt)
{
    // Four texts fill rows 0 to 3.
    addTexts(4);
    ASSERT_TRUE(waitForRows(list(), 4));
    HistoryTableView& table = *list().tableView();
    HistoryListModel& model = *list().model();
    table.window()->resize(600, 400);
    table.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
    // A point on the row's centre line, 100 pixels to the left and away from its buttons.
    const auto pointAt = [&](int row) {
        const QRect rect = table.visualRect(model.index(row));
        return QPoint(rect.center().x() - 100, rect.center().y());
    };
    // The display says the pointer is over row 3, while the list last saw it over row 1.
    QTest::mouseMove(table.viewport(), pointAt(3));
    // The real move puts the buttons on row 3.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 3; }));
    // A synthetic move at row 1 that only the list sees, so the list's last seen point and the
    // display's pointer now differ.
    QMouseEvent seen(QEvent::MouseMove, pointAt(1), table.viewport()->mapToGlobal(pointAt(1)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &seen);
    ASSERT_EQ(list().rowButtons().row(), 1);

    // A newer copy, dated after the texts, is listed at row 0 and shifts the others down.
    const History copy = insertHistory(*db, ContentType::PlainText, QStringLiteral("copy"), { { text, "copy" } },
        QDateTime::fromSecsSinceEpoch(1'000'100, Qt::UTC));
    ASSERT_TRUE(waitForRows(list(), 5));
    ASSERT_EQ(model.rowOf(copy.id), 0);
    // Lets queued updates run; the buttons must stay on row 1, the row now at the point the list
    // last saw.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(list().rowButtons().row(), 1) << "the display was asked where the pointer is";

    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    // A menu takes the pointer, after which the list cannot rely on the point it last saw.
    menu.popup(table.viewport()->mapToGlobal(pointAt(0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    // Once the menu closes, the list asks the display, and the buttons go to row 3 under the real
    // pointer.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 3; }));
}

TEST_F(HistoryActionsTest, OnlyTheRowUnderThePointerShowsItsButtons)
{
    const QList<History> histories = addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    HistoryTableView& table = *list().tableView();
    table.window()->resize(600, 400);
    table.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
    // Centre of the second of two buttons on the given row, which for a text is Delete.
    const auto deleteButton
        = [&](int row) { return historyRowButtonRect(table.visualRect(list().model()->index(row)), 1, 2).center(); };
    // Grabs the viewport and checks one pixel for a strong red.
    const auto looksRed = [&](const QPoint& point) {
        const QColor color = table.viewport()->grab().toImage().pixelColor(point);
        return color.red() > 150 && color.green() < 120 && color.blue() < 120;
    };
    // The pointer rests on row 1, 60 pixels left of its Delete button.
    QTest::mouseMove(table.viewport(), deleteButton(1) + QPoint(-60, 0));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return looksRed(deleteButton(1)); }));
    // Row 0's Delete position shows no red, because only the hovered row draws its buttons.
    EXPECT_FALSE(looksRed(deleteButton(0)));
}

TEST_F(HistoryActionsTest, RowButtonsAreButtonsWithTitlesAndGlyphsThatStandOutInLightAndDarkThemes)
{
    const QList<History> histories = addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    HistoryTableView& table = *list().tableView();
    table.window()->resize(600, 400);
    table.window()->show();
    // The light palette is the application's own; the dark one copies it and darkens these roles.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    for (const auto& [role, colour] : { std::pair(QPalette::Window, QColor(0x1E1E1E)),
             std::pair(QPalette::Base, QColor(0x1E1E1E)), std::pair(QPalette::WindowText, QColor(Qt::white)),
             std::pair(QPalette::Text, QColor(Qt::white)), std::pair(QPalette::Highlight, QColor(0x0A84FF)),
             std::pair(QPalette::HighlightedText, QColor(Qt::white)) }) {
        dark.setColor(role, colour);
    }
    const QRect row = table.visualRect(list().model()->index(1));
    // Hovers row 1 so that its buttons appear.
    QTest::mouseMove(table.viewport(), QPoint(row.center().x() - 100, row.center().y()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }));
    const QList<QAbstractButton*> buttons = list().rowButtons().buttons();
    ASSERT_EQ(buttons.size(), 2);
    // Tooltip and accessible name both carry the verb's title.
    EXPECT_EQ(buttons[0]->toolTip(), u"Copy");
    EXPECT_EQ(buttons[0]->accessibleName(), u"Copy");
    EXPECT_EQ(buttons[1]->toolTip(), u"Delete");
    EXPECT_EQ(buttons[1]->accessibleName(), u"Delete");

    // The glyph is drawn in the colour that stands out on the square, in both themes.
    for (const QPalette& palette : { light, dark }) {
        // The whole application's palette is swapped for each theme.
        QApplication::setPalette(palette);
        for (const auto& [button, square] :
            { std::pair(buttons[0], NamedColor::Accent), std::pair(buttons[1], NamedColor::Red) }) {
            const QColor background = namedColor(square, palette);
            const QColor glyph = glyphColorOn(background);
            // The glyph colour chosen for each square must reach a contrast ratio of at least 3.
            EXPECT_GE(contrastRatio(glyph, background), 3.0) << button->toolTip().toStdString();
            const QImage image = button->grab().toImage();
            int inGlyphColour = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Counts pixels within 0.1 of the glyph colour; more than 20 shows the glyph
                    // really is drawn in it.
                    inGlyphColour += isSimilarColor(image.pixelColor(x, y), glyph, 0.1) ? 1 : 0;
                }
            }
            EXPECT_GT(inGlyphColour, 20) << button->toolTip().toStdString();
        }
    }
    // Restored, so that later tests draw with the light palette.
    QApplication::setPalette(light);

    // A press on the button itself acts on its row.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // The Delete press is finished before the database is checked.
    finishBackgroundWork();
    EXPECT_FALSE(stored(histories[1]));
    EXPECT_TRUE(stored(histories[0]));
}

// Rows are as wide as the list, also after the window narrowed once the pointer had been on a row: their
// buttons at the right end stay on screen.
TEST_F(HistoryActionsTest, RowsAndTheirButtonsFollowTheListsWidth)
{
    addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    HistoryTableView& table = *list().tableView();
    table.window()->resize(600, 400);
    table.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
    // The row fits when its right edge matches the viewport's right edge.
    const auto rowFits
        = [&] { return table.visualRect(list().model()->index(1)).right() == table.viewport()->rect().right(); };
    ASSERT_TRUE(TestSupport::waitUntil(rowFits));
    for (const int width : { 720, 480 }) { // the second narrows after the pointer was on a row
        table.window()->resize(width, 400);
        EXPECT_TRUE(TestSupport::waitUntil(rowFits)) << width;
        const QRect row = table.visualRect(list().model()->index(1));
        // Hovers row 1 at each width so that its buttons are placed.
        QTest::mouseMove(table.viewport(), QPoint(row.center().x() - 100, row.center().y()));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }));
        // The button bar must lie wholly inside the viewport.
        EXPECT_TRUE(table.viewport()->rect().contains(list().rowButtons().geometry())) << width;
    }
}

// Rows that move under a still pointer most often bring a history of the same kind under it: the buttons then act
// on that history, and a button held down while the rows move acts, once released, on the history it went down on.
// (A history copied from the list becomes the newest, which moves the rows too.)
TEST_F(HistoryActionsTest, RowButtonsOfTheSameKindActOnTheHistoryUnderThemAndAPressOnTheOneItBeganOn)
{
    // Three texts, with h0 at the top.
    const QList<History> histories = addTexts(3);
    HistoryTableView& table = *list().tableView();
    HistoryListModel& model = *list().model();
    ASSERT_TRUE(waitForRows(list(), 3));
    list().window()->resize(640, 500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.window()));
    const QRect second = table.visualRect(model.index(1));
    // The pointer rests on row 1.
    const QPoint pointer(second.center().x() - 100, second.center().y());
    QTest::mouseMove(table.viewport(), pointer);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }));
    // Inserts a text history dated `at`.
    const auto copyText = [&](const QString& words, const QDateTime& at) {
        return insertHistory(*db, ContentType::PlainText, words, { { text, words.toUtf8() } }, at);
    };
    // Waits until the list shows these histories first, in this order, and the buttons followed.
    const auto listedFirst = [&](const QList<History>& first) {
        const bool listed = TestSupport::waitUntil([&] {
            for (int row = 0; row < first.size(); ++row) {
                if (model.idAt(row) != first[row].id) {
                    return false;
                }
            }
            return true;
        });
        // One more pass of events lets the buttons catch up after the rows change.
        QCoreApplication::processEvents();
        // Succeeds only when the rows are listed in that order and the buttons sit on row 1.
        return listed && list().rowButtons().row() == 1;
    };
    // A text's first button is Copy.
    const auto copyButton = [&] { return QPointer<QAbstractButton>(list().rowButtons().buttons().value(0)); };
    // The text of the first item of the given write, or an empty string if that write had no item.
    const auto written = [&](int write) { return pasteboard.writes().at(write).value(0).string(text); };

    // A copy brings "h0" under the pointer; its Copy makes it the newest, which brings "n0" there.
    const History n0 = copyText(QStringLiteral("n0"), QDateTime::fromSecsSinceEpoch(1'000'100, Qt::UTC));
    ASSERT_TRUE(listedFirst({ n0, histories[0] }));
    ASSERT_TRUE(copyButton());
    QTest::mouseClick(copyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWrites(1));
    // The Copy acted on h0, the history under the button at the time.
    EXPECT_EQ(written(0), QStringLiteral("h0"));
    ASSERT_TRUE(listedFirst({ histories[0], n0 }));

    // Held down over "n0" while a copy brings "h0" under it.
    const QPointer<QAbstractButton> held = copyButton();
    ASSERT_TRUE(held);
    // Pressed and not yet released.
    QTest::mousePress(held, Qt::LeftButton);
    // Copied now, after the list's copy of "h0": the list's copy of "n0" comes later still.
    const History n1 = copyText(QStringLiteral("n1"), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(listedFirst({ n1, histories[0], n0 }));
    ASSERT_TRUE(held) << "the button went while it was held down";
    QTest::mouseRelease(held, Qt::LeftButton);
    ASSERT_TRUE(waitForWrites(2));
    // The release copies n0, the history the press began on, even though h0 is under the button
    // now.
    EXPECT_EQ(written(1), QStringLiteral("n0"));
    ASSERT_TRUE(listedFirst({ n0, n1 }));

    // Clicked again, it acts on the history now under it.
    QTest::mouseClick(copyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWrites(3));
    // A new click acts on n1, the history now on row 1.
    EXPECT_EQ(written(2), QStringLiteral("n1"));
    // The pointer leaves the list so that no row stays hovered.
    QTest::mouseMove(table.viewport(), QPoint(-50, -50));
}
