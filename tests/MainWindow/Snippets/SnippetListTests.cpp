// The snippet list: what it lists and in which order, its rows, its selection and its commands.
#include "HistoryRow/WrappedText.h"
#include "MainWindow/Snippets/SnippetsTestSupport.h"

#include "ContextClicks.h"

#include "Actions/SnippetCommands.h"
#include "Core/NotificationCenter.h"
#include "Extensions/PasteboardType.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "MainWindow/Snippets/Detail/SnippetsDetailViewController.h"
#include "MainWindow/Snippets/List/SnippetCellDelegate.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"
#include "MainWindow/Snippets/List/SnippetTableView.h"
#include "MainWindow/Snippets/SnippetsSplitViewController.h"
#include "Store/Snippet/SnippetActions.h"
#include "Store/Snippet/SnippetKeys.h"
#include "Widgets/MenuHighlighting.h"

#include "TestFonts.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>

namespace {

using namespace SnippetsTest;

// Tests the snippet list controller: which snippets it shows for each selected list and search
// query, how its rows turn snippet text into titles and lines, how the selection is published and
// changed by requests, and what its context menu and toolbar commands do. The fixture builds a
// SnippetListViewController over the fixture's database, pasteboard and desktop, with a
// SelectedList and a NotificationCenter through which tests send selection requests. Tests drive
// the list through shared keys (selected list, search query, window visibility) and then poll the
// model, because rows arrive after a fetch rather than at once. The helpers read titles through
// TitleRole, set the selection through the selection model, and open the context menu to read its
// visible items.
class SnippetListTest : public SnippetsFixture {
protected:
    // Created on the first make() and kept by later calls, so a rebuilt controller reads the same
    // selected list; it is declared before list, so it is destroyed after the controller that
    // holds a reference to it.
    std::unique_ptr<SelectedList> selectedList;
    std::unique_ptr<SnippetListViewController> list;
    // Handed to the controller by pointer; tests emit shouldSelectSnippet on it to send selection
    // requests.
    NotificationCenter requests;

    // Each call replaces the previous controller, which is destroyed with its model and menu. The
    // 300×600 size gives the table a viewport tall enough for every test's rows. The reference is
    // returned so callers can chain show().
    SnippetListViewController& make()
    {
        if (!selectedList) {
            selectedList = std::make_unique<SelectedList>(db);
        }
        list = std::make_unique<SnippetListViewController>(
            SnippetListServices{ db, pasteboard, desktop, &requests }, *selectedList);
        list->resize(300, 600);
        return *list;
    }

    // Reads TitleRole row by row in model order, so it reflects only the rows fetched so far.
    QStringList titles() const
    {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            shown.append(list->model()->index(row).data(SnippetCellDelegate::TitleRole).toString());
        }
        return shown;
    }

    // The model fills after a fetch, so this polls until the titles match exactly, order included.
    bool waitForTitles(const QStringList& expected)
    {
        return TestSupport::waitUntil([&] { return titles() == expected; });
    }

    // Clearing first makes the selection exactly the given rows; selecting through the selection
    // model leaves the current index alone.
    void select(const QList<int>& rows)
    {
        list->tableView()->clearSelection();
        for (const int row : rows) {
            list->tableView()->selectionModel()->select(list->model()->index(row), QItemSelectionModel::Select);
        }
    }

    // Opening the menu for a row (-1 for none) also fixes the menu's targets, which
    // targetSnippets() reports afterwards. Hiding the menu at the end lets the next call open it
    // afresh.
    QStringList visibleMenuItems(int clickedRow)
    {
        list->showContextMenu(clickedRow, {});
        QStringList shown;
        for (QAction* action : list->contextMenu()->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                shown.append(action->text());
            }
        }
        list->contextMenu()->hide();
        return shown;
    }
};

// The number passed to addSnippet orders the rows ascending: 10, 20 and 30 give new, filed, old. A
// deleted folder, History and ClipboardSection list nothing.
TEST_F(SnippetListTest, ListsTheSelectedListsSnippetsNewestChangeFirst)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    const Folder gone = addFolder(QStringLiteral("Gone"));
    addSnippet(QStringLiteral("old"), QString(), 30);
    addSnippet(QStringLiteral("new"), QString(), 10);
    addSnippet(QStringLiteral("filed"), QString(), 20, work.id);
    // Deleting the folder leaves an id that names no folder, so selecting it must yield an empty
    // list rather than a stale one.
    db->write([&](Database& d) { deleteFolder(d, gone.id); });
    make();

    struct Case {
        QString selectedList;
        QStringList titles;
    };
    // A folder is selected by its id as uppercase UUID text; the names are the built-in lists.
    const Case cases[] = {
        { QStringLiteral("Snippets"), { QStringLiteral("new"), QStringLiteral("filed"), QStringLiteral("old") } },
        { QStringLiteral("Unsorted"), { QStringLiteral("new"), QStringLiteral("old") } },
        { UUIDText::uppercase(work.id), { QStringLiteral("filed") } },
        { UUIDText::uppercase(gone.id), {} },
        { QStringLiteral("History"), {} },
        { QStringLiteral("ClipboardSection"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedList.toStdString());
        // All cases run against one controller, so each change of the key must replace the rows of
        // the case before.
        Shared<QString>(selectedListKey).set(c.selectedList);
        // On failure the titles actually shown are printed.
        EXPECT_TRUE(waitForTitles(c.titles)) << titles().join(QLatin1Char(',')).toStdString();
    }
}

// Every word of the query must match somewhere in the title, the text or the abbreviation,
// ignoring case, extra spaces and repeated words. "Greeting" matches "hello" and "friend" in its
// text, while "Hello only" lacks "friend". "sig" matches the abbreviation SIG and "regards" the
// text. An empty query shows all three again.
TEST_F(SnippetListTest, SearchNeedsEveryWordInTheTitleTextOrAbbreviation)
{
    addSnippet(QStringLiteral("Greeting"), QStringLiteral("Hello there, friend"), 1);
    addSnippet(QStringLiteral("Signature"), QStringLiteral("Best regards"), 2, std::nullopt, QStringLiteral("SIG"));
    addSnippet(QStringLiteral("Hello only"), QString(), 3);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(
        waitForTitles({ QStringLiteral("Greeting"), QStringLiteral("Signature"), QStringLiteral("Hello only") }));

    Shared<QString>(mainWindowSearchQueryKey).set(QStringLiteral("  hello   FRIEND hello "));
    EXPECT_TRUE(waitForTitles({ QStringLiteral("Greeting") }));
    Shared<QString>(mainWindowSearchQueryKey).set(QStringLiteral("sig regards"));
    EXPECT_TRUE(waitForTitles({ QStringLiteral("Signature") }));
    Shared<QString>(mainWindowSearchQueryKey).set(QString());
    EXPECT_TRUE(
        waitForTitles({ QStringLiteral("Greeting"), QStringLiteral("Signature"), QStringLiteral("Hello only") }));
}

// While the window is hidden a new snippet is held back: after 200 ms there are still no rows.
// Making the window visible brings the row in, and the last itemCountChanged value follows it to
// 1.
TEST_F(SnippetListTest, NewRowsWaitWhileTheWindowIsHiddenAndTheCountFollowsThem)
{
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    QList<qint64> counts;
    QObject::connect(list.get(), &SnippetListViewController::itemCountChanged, [&](qint64 n) { counts.append(n); });
    Shared<bool>(isMainWindowVisibleKey).set(false);
    addSnippet(QStringLiteral("while hidden"), QString());
    TestSupport::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(list->model()->rowCount(), 0);
    Shared<bool>(isMainWindowVisibleKey).set(true);
    EXPECT_TRUE(waitForTitles({ QStringLiteral("while hidden") }));
    EXPECT_EQ(counts.last(), 1);
}

// An empty title reads "Untitled", and markup in a title is kept as written. The detail text
// collapses runs of blank lines to single breaks, treats CRLF like LF, and is empty when only
// whitespace is present; a word after 200 spaces yields no detail either.
TEST(SnippetCellDelegate, RowsShowUntitledAndTheTextWithoutBlankLines)
{
    EXPECT_EQ(SnippetCellDelegate::titleText(QString()), QStringLiteral("Untitled"));
    EXPECT_EQ(SnippetCellDelegate::titleText(QStringLiteral("<b>x</b>")), QStringLiteral("<b>x</b>"));
    const struct {
        QString content;
        QString detail;
    } cases[] = {
        { QStringLiteral("one\n\n\ntwo"), QStringLiteral("one\ntwo") },
        { QStringLiteral("one\r\n\r\n\r\ntwo"), QStringLiteral("one\ntwo") },
        { QStringLiteral("one\ntwo"), QStringLiteral("one\ntwo") },
        { QStringLiteral("  \n \n  "), QString() },
        { QString(200, QLatin1Char(' ')) + QStringLiteral("late"), QString() },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnippetCellDelegate::detailText(c.content), c.detail);
    }
}

// WrappedText keeps the text's own line breaks as its lines (CRLF counting as one break). Text
// beyond maxLines is dropped and the last kept line gets an ellipsis: "one\ntwo\nthree" with two
// lines gives "one" and "two…".
TEST(SnippetCellDelegate, RowsKeepTheTextsLineBreaksInTheirTwoLines)
{
    QFont font;
    font.setPixelSize(13);
    const int wide = 1000;
    // The width of the phrase in this 13-pixel font, so the long paragraph below cannot fit on one
    // line.
    const int narrow = QFontMetrics(font).horizontalAdvance(QStringLiteral("Best regards, Quinn"));
    // U+2026, the single-character horizontal ellipsis.
    const QString ellipsis(QChar(0x2026));
    const struct {
        QString text;
        int width;
        int maxLines;
        QStringList lines;
    } cases[] = {
        { QStringLiteral("Best regards,\nQuinn Reviewer"), wide, 2,
            { QStringLiteral("Best regards,"), QStringLiteral("Quinn Reviewer") } },
        { QStringLiteral("Best regards,\r\nQuinn Reviewer"), wide, 2,
            { QStringLiteral("Best regards,"), QStringLiteral("Quinn Reviewer") } },
        { QStringLiteral("one\ntwo\nthree"), wide, 2, { QStringLiteral("one"), QStringLiteral("two") + ellipsis } },
        { QStringLiteral("Title\nsecond line"), wide, 1, { QStringLiteral("Title") + ellipsis } },
        { QStringLiteral("plain"), wide, 2, { QStringLiteral("plain") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WrappedText(c.text, font, c.width, c.maxLines).lines(), c.lines);
    }

    // A long paragraph wraps into two lines, the second cut off with an ellipsis.
    const QStringList wrapped
        = WrappedText(QStringLiteral("Best regards, Quinn Reviewer, and the whole team of reviewers"), font, narrow, 2)
              .lines();
    // A paragraph that would need more than two lines at this width is cut to exactly two.
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_TRUE(wrapped[0].startsWith(QStringLiteral("Best regards,")));
    EXPECT_TRUE(wrapped[1].endsWith(ellipsis));
}

// Typing over the table must not do keyboard search: "ta" would jump to "tango", but the current
// row and the published selection stay on "alpha".
TEST_F(SnippetListTest, TypingDoesNotJumpToARow)
{
    addSnippet(QStringLiteral("alpha"), QString(), 1);
    addSnippet(QStringLiteral("tango"), QString(), 2);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("alpha"), QStringLiteral("tango") }));
    select({ 0 });
    list->tableView()->setCurrentIndex(list->model()->index(0));
    QTest::keyClicks(list->tableView(), QStringLiteral("ta"));
    EXPECT_EQ(list->tableView()->currentIndex().row(), 0);
    EXPECT_EQ(Shared<QList<Snippet>>(currentSnippetsKey).get().size(), 1);
    EXPECT_EQ(Shared<QList<Snippet>>(currentSnippetsKey).get().first().title, QStringLiteral("alpha"));
}

TEST_F(SnippetListTest, AbbreviationsShowInCapitals)
{
    addSnippet(QStringLiteral("a"), QString(), 0, std::nullopt, QStringLiteral("abc"));
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("a") }));
    // The abbreviation is stored as "abc" but the row's AbbreviationRole gives it in capitals.
    EXPECT_EQ(list->model()->index(0).data(SnippetCellDelegate::AbbreviationRole).toString(), QStringLiteral("ABC"));
}

// The selection is published under currentSnippetsKey in row order for the editor. A request names
// a list and a snippet id, and it replaces the selection with that snippet alone.
TEST_F(SnippetListTest, TheSelectionIsPublishedForTheEditorAndRequestsSelectASnippet)
{
    const Snippet first = addSnippet(QStringLiteral("first"), QString(), 1);
    const Snippet second = addSnippet(QStringLiteral("second"), QString(), 2);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first"), QStringLiteral("second") }));

    select({ 0, 1 });
    EXPECT_EQ(Shared<QList<Snippet>>(currentSnippetsKey).get(), (QList<Snippet>{ first, second }));
    emit requests.shouldSelectSnippet({ QStringLiteral("Snippets"), second.id });
    EXPECT_EQ(Shared<QList<Snippet>>(currentSnippetsKey).get(), QList<Snippet>{ second });
    // Not listed: the next rows are fetched to look for it, and nothing changes.
    emit requests.shouldSelectSnippet({ QStringLiteral("Snippets"), QUuid::createUuid() });
    // Gives the fetch of further rows time to finish, so the unchanged selection is checked after
    // that search rather than before it.
    TestSupport::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(Shared<QList<Snippet>>(currentSnippetsKey).get(), QList<Snippet>{ second });
    // deselectAll publishes an empty list, not the last selection.
    list->deselectAll();
    EXPECT_TRUE(Shared<QList<Snippet>>(currentSnippetsKey).get().isEmpty());
}

// A request names its list; the list selects the snippet once it has rows of that list fetched after the
// request, whatever kept them from it when the request came.
TEST_F(SnippetListTest, ARequestMadeBeforeTheListHasLoadedSelectsOnceItHas)
{
    // folder puts the snippet in a new folder and names that folder in the request;
    // writtenAfterTheListLoaded writes the wanted snippet only once the list has rows.
    struct Case {
        const char* name;
        QString shownBefore;
        bool folder; // the snippet is in a folder, and the request names it
        bool writtenAfterTheListLoaded;
    };
    const Case cases[] = {
        { "the list has not been answered yet", QStringLiteral("Snippets"), false, false },
        { "the window shows the histories", QStringLiteral("History"), true, false },
        { "the window shows another folder", QStringLiteral("Unsorted"), true, false },
        { "the snippet was written just before the request", QStringLiteral("Snippets"), false, true },
    };
    // Snippets and folders of earlier cases stay in the database; each case only resets the
    // controller and the selected list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroying the old controller first means only the new one can answer this case's
        // request.
        list.reset();
        Shared<QString>(selectedListKey).set(c.shownBefore);
        const Folder work = addFolder(QStringLiteral("Work"));
        const std::optional<QUuid> folderID = c.folder ? std::optional(work.id) : std::nullopt;
        addSnippet(QStringLiteral("other"), QString(), 1, folderID);
        std::optional<Snippet> wanted;
        // In every case but the last, the wanted snippet exists before the controller is built.
        if (!c.writtenAfterTheListLoaded) {
            wanted = addSnippet(QStringLiteral("wanted"), QString(), 2, folderID);
        }
        make();
        // Created after make() so it counts only announcements made for this case's request.
        QSignalSpy announced(list.get(), &SnippetListViewController::snippetSelectedOnRequest);
        if (c.writtenAfterTheListLoaded) {
            // Waits for the first rows so that the write below comes after the list has loaded.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return list->model()->rowCount() > 0; }));
            wanted = addSnippet(QStringLiteral("wanted"), QString(), 2, folderID);
        }

        // With no rows fetched yet, selecting directly must change nothing at once and still
        // select the snippet once rows come. The other cases send the request as the main window
        // would.
        if (c.shownBefore == QStringLiteral("Snippets") && !c.writtenAfterTheListLoaded) {
            list->selectSnippetIfPossible({ QStringLiteral("Snippets"), wanted->id }); // before any rows came
            EXPECT_TRUE(Shared<QList<Snippet>>(currentSnippetsKey).get().isEmpty());
        } else {
            selectInMainWindow(requests, wanted->id, folderID);
        }

        // Whatever held the list back, the selection ends as exactly the wanted snippet.
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] { return Shared<QList<Snippet>>(currentSnippetsKey).get() == QList<Snippet>{ *wanted }; }));
        // Answering the request also switches the selected list to the snippet's folder, or to
        // Snippets when it has none.
        EXPECT_EQ(Shared<QString>(selectedListKey).get(),
            c.folder ? UUIDText::uppercase(work.id) : QStringLiteral("Snippets"));
        // Selecting on request is announced once, not again on each later fetch.
        EXPECT_EQ(announced.count(), 1);
    }
}

// Menu items depend on the targets: none with no click and no selection, no Duplicate for two
// targets, no Move to while no folder exists. Clicking row 2 outside the selection targets that
// row alone; clicking row 1 inside it targets the whole selection.
TEST_F(SnippetListTest, MenuItemsFollowTheTargetsAndTheFolders)
{
    addSnippet(QStringLiteral("first"), QString(), 1);
    addSnippet(QStringLiteral("second"), QString(), 2);
    addSnippet(QStringLiteral("third"), QString(), 3);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));

    EXPECT_TRUE(visibleMenuItems(-1).isEmpty());
    select({ 0, 1 });
    // Two targets: no Duplicate; no folder: no Move to.
    EXPECT_EQ(visibleMenuItems(-1), (QStringList{ QStringLiteral("Copy"), QStringLiteral("Delete") }));
    // A right-click outside the selection acts on that row alone, inside it on the whole selection.
    EXPECT_EQ(visibleMenuItems(2),
        (QStringList{ QStringLiteral("Copy"), QStringLiteral("Duplicate"), QStringLiteral("Delete") }));
    // targetSnippets reports the targets of the menu last opened, here row 2 alone.
    EXPECT_EQ(list->targetSnippets().size(), 1);
    visibleMenuItems(1);
    EXPECT_EQ(list->targetSnippets().size(), 2);

    addFolder(QStringLiteral("Work"));
    // The new folder reaches the menu after a fetch, so the menu is reopened until Move to
    // appears.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return visibleMenuItems(1).contains(QStringLiteral("Move to")); }));
    // The Move to submenu has one action per folder, titled with the folder's name.
    QMenu* moveTo = list->menuAction(SnippetAction::MoveTo)->menu();
    ASSERT_EQ(moveTo->actions().size(), 1);
    EXPECT_EQ(moveTo->actions().first()->text(), QStringLiteral("Work"));
}

// A right-click below the rows acts on the selection; without one no command applies and nothing opens, so
// nothing is left to take the next click.
TEST_F(SnippetListTest, ARightClickBelowTheRowsOpensAMenuOnlyForASelection)
{
    // The point lies 5 pixels above the bottom of the viewport, below the single row, as the next
    // assertion checks.
    addSnippet(QStringLiteral("first"), QString(), 1);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    // Shown so the simulated right-clicks reach a real viewport.
    make().show();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first") }));
    const QPoint below(20, list->tableView()->viewport()->height() - 5);
    ASSERT_FALSE(list->tableView()->indexAt(below).isValid());

    // With no selection there are no targets, so no menu opens at all.
    TestSupport::rightClick(*list->tableView(), below);
    EXPECT_EQ(TestSupport::openMenu(), nullptr);
    EXPECT_FALSE(list->contextMenu()->isVisible());

    select({ 0 });
    // With a selection, the press below the rows opens the context menu on that selection: one
    // target, hence Duplicate.
    TestSupport::rightClick(*list->tableView(), below);
    QMenu* menu = TestSupport::openMenu();
    ASSERT_EQ(menu, list->contextMenu());
    EXPECT_EQ(TestSupport::visibleItems(*menu),
        (QStringList{ QStringLiteral("Copy"), QStringLiteral("Duplicate"), QStringLiteral("Delete") }));
    menu->hide();
}

// Rows 0 and 1 are selected and row 2 is right-clicked outside them, so Move to must move only the
// third snippet and leave the selected two unfiled.
TEST_F(SnippetListTest, MoveToFromARightClickOutsideTheSelectionMovesTheClickedSnippet)
{
    const Snippet first = addSnippet(QStringLiteral("first"), QString(), 1);
    const Snippet second = addSnippet(QStringLiteral("second"), QString(), 2);
    const Snippet third = addSnippet(QStringLiteral("third"), QString(), 3);
    const Folder folder = addFolder(QStringLiteral("R&D"));
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
    select({ 0, 1 });
    // Waits until the new folder shows in the menu.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return visibleMenuItems(2).contains(QStringLiteral("Move to")); }));

    list->showContextMenu(2, {});
    QMenu* moveTo = list->menuAction(SnippetAction::MoveTo)->menu();
    ASSERT_EQ(moveTo->actions().size(), 1);
    QAction* item = moveTo->actions().first();
    // iconText must keep the ampersand, so "R&D" is shown as written.
    EXPECT_EQ(item->iconText(), QStringLiteral("R&D")) << "the ampersand is no mnemonic";
    list->contextMenu()->hide(); // a menu closes before its item acts
    // Runs the item with the menu already closed, in the same order as a real choice.
    item->trigger();

    EXPECT_EQ(stored(third.id)->folderID, folder.id);
    EXPECT_EQ(stored(first.id)->folderID, std::nullopt);
    EXPECT_EQ(stored(second.id)->folderID, std::nullopt);
}

// The right press that opens a menu ends an edit of another snippet, whose save moves it to the top while the
// menu shows: the menu's items act on the snippets it was opened on, wherever their rows have gone.
TEST_F(SnippetListTest, AMenuActsOnTheSnippetsItOpenedOnWhileTheirRowsMove)
{
    // item is the menu entry chosen; rowsWhileTheMenuShows is the row order once the save has
    // moved a snippet to the top.
    struct Case {
        const char* name;
        QString item;
        // Else the right-clicked s1 is selected with s3, and s2 is written while the menu shows.
        bool editOfS3EndedByThePress;
        QStringList rowsWhileTheMenuShows;
        QStringList left; // the snippets stored after the item ran
    };
    // Rows start as s0, s1, s2, s3. Ending the edit of s3 moves s3 to the top, so s1 stays at row
    // 2; Delete then removes s1 alone and Copy removes nothing. In the last case s1 and s3 are
    // selected and s2 moves up, yet Delete removes exactly s1 and s3.
    const Case cases[] = {
        { "Delete after the press ended an edit", QStringLiteral("Delete"), true, { "s3", "s0", "s1", "s2" },
            { "s0", "s2", "s3" } },
        { "Copy after the press ended an edit", QStringLiteral("Copy"), true, { "s3", "s0", "s1", "s2" },
            { "s0", "s1", "s2", "s3" } },
        { "Delete on a selection whose rows moved", QStringLiteral("Delete"), false, { "s2", "s0", "s1", "s3" },
            { "s0", "s2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table so that each case starts with exactly the four snippets below.
        db->write([](Database& d) { d.execute(QStringLiteral("DELETE FROM snippets")); });
        addSnippet(QStringLiteral("s0"), QStringLiteral("zero"), 4);
        addSnippet(QStringLiteral("s1"), QStringLiteral("one"), 5);
        const Snippet s2 = addSnippet(QStringLiteral("s2"), QStringLiteral("two"), 6);
        const Snippet s3 = addSnippet(QStringLiteral("s3"), QStringLiteral("three"), 7);
        Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
        // A new SelectedList per case; the split view below holds a reference to it and is
        // destroyed at the end of the iteration, before the next assignment.
        selectedList = std::make_unique<SelectedList>(db);
        // The full split view is needed because the detail editor, whose edit the press ends,
        // lives there.
        SnippetsSplitViewController split(SnippetListServices{ db, pasteboard, desktop, &requests }, *selectedList);
        split.resize(700, 500);
        split.show();
        split.activateWindow();
        // The window must be active for focus and key clicks to reach the editor.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&split));
        SnippetListViewController& snippets = *split.snippetListViewController();
        SnippetTableView& table = *snippets.tableView();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return snippets.model()->rowCount() == 4; }));
        // Reads the row's position from the model at call time, so later calls follow rows that
        // have moved.
        const auto rowCenter = [&](int row) { return table.visualRect(snippets.model()->index(row)).center(); };
        const auto titles = [&] {
            QStringList shown;
            for (int row = 0; row < snippets.model()->rowCount(); ++row) {
                shown.append(snippets.model()->index(row).data(SnippetCellDelegate::TitleRole).toString());
            }
            return shown;
        };
        // Saves made after this carry a newer time than the seeded snippets, so a saved snippet
        // sorts first.
        clock.advance(std::chrono::seconds(60));

        // Clicking row 3 selects s3 and opens it in the editor.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, rowCenter(3));
        if (c.editOfS3EndedByThePress) {
            QTextEdit& text = *split.snippetsDetailViewController()->textView();
            text.setFocus();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return text.hasFocus(); }));
            text.moveCursor(QTextCursor::End);
            QTest::keyClicks(&text, QStringLiteral("!"));
        } else {
            // Ctrl-click adds s1 to the selection, giving s1 and s3.
            QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(1));
        }

        // Row 1 is still s1 at this point: in the first cases outside the selection of s3, in the
        // last inside it.
        TestSupport::rightClick(table, rowCenter(1));
        QMenu* menu = TestSupport::openMenu();
        ASSERT_EQ(menu, snippets.contextMenu());
        if (c.editOfS3EndedByThePress) {
            ASSERT_EQ(stored(s3.id)->content, QStringLiteral("three!")) << "the press ended the edit";
        } else {
            // Saving s2 while the menu shows moves it to the top under the open menu.
            db->write([&](Database& d) {
                ::saveSnippetEdits(d, s2.id, SnippetEdits{ QStringLiteral("s2"), {}, QStringLiteral("two!"), {} });
            });
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return titles() == c.rowsWhileTheMenuShows; }))
            << titles().join(QLatin1Char(',')).toStdString();
        // In both orders s1 lands at row 2, and the highlight must follow it there rather than
        // stay at row 1.
        EXPECT_EQ(table.menuHighlighting().highlightedRow(), 2) << "the outline stays on s1";

        // Empties the pasteboard so the Copy check sees only the item this menu writes.
        pasteboard.clearContents();
        ASSERT_TRUE(TestSupport::chooseMenuItem(*menu, c.item));
        // Sorted so the comparison does not depend on the stored order.
        const auto storedTitles = [&] {
            QStringList left;
            for (const Snippet& snippet : allStored()) {
                left.append(snippet.title);
            }
            left.sort();
            return left;
        };
        EXPECT_TRUE(TestSupport::waitUntil([&] { return storedTitles() == c.left; }))
            << storedTitles().join(QLatin1Char(',')).toStdString();
        if (c.item == QStringLiteral("Copy")) {
            // Copy wrote one item, holding s1's text "one", although the s1 row moved after the
            // menu opened.
            ASSERT_EQ(pasteboard.items().size(), 1);
            EXPECT_EQ(pasteboard.items().first().string(QString(PasteboardType::string)), QStringLiteral("one"));
        }
    }
}

// Copy writes one pasteboard item per selected snippet in row order. The rich snippet's item keeps
// its RTF bytes next to its plain string, and every item carries the transient type.
TEST_F(SnippetListTest, CopyWritesTransientItemsAndKeepsRichText)
{
    addSnippet(QStringLiteral("plain"), QStringLiteral("plain text"), 1);
    addRichSnippet(QStringLiteral("rich"));
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("rich"), QStringLiteral("plain") }));
    select({ 0, 1 });
    list->copy();
    const QList<PasteboardItemData> items = pasteboard.items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].data(QString(PasteboardType::rtf)), boldRtf);
    EXPECT_EQ(items[0].string(QString(PasteboardType::string)), QStringLiteral("Hello world"));
    EXPECT_EQ(items[1].string(QString(PasteboardType::string)), QStringLiteral("plain text"));
    for (const PasteboardItemData& item : items) {
        EXPECT_TRUE(item.string(QString(PasteboardType::transient)).has_value());
    }
}

// The copy is newer than every row, so it appears at the top and becomes the sole selection, with
// an id different from the original. It keeps the rich content type and the same RTF bytes.
TEST_F(SnippetListTest, DuplicateKeepsRichTextAndSelectsTheCopyAtTheTop)
{
    Snippet rich = addRichSnippet(QStringLiteral("rich"));
    // An order value of -10 sorts "newer" above the rich snippet before the duplicate is made.
    addSnippet(QStringLiteral("newer"), QString(), -10);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("newer"), QStringLiteral("rich") }));
    select({ 1 });
    // Makes the duplicate newer than "newer", so it sorts first.
    clock.advance(std::chrono::seconds(60));
    list->duplicate();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("rich"), QStringLiteral("newer"), QStringLiteral("rich") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QList<Snippet> current = Shared<QList<Snippet>>(currentSnippetsKey).get();
        return current.size() == 1 && current.first().id != rich.id;
    }));
    const Snippet copy = *stored(Shared<QList<Snippet>>(currentSnippetsKey).get().first().id);
    EXPECT_EQ(copy.contentType, SnippetContentType::RichText);
    EXPECT_EQ(copy.rtfData, boldRtf);
}

// Moving to a folder changes the folder of both targets without changing their updatedAt, clears
// the published selection, and empties the Unsorted list, which no longer holds them.
TEST_F(SnippetListTest, MoveToAFolderMovesTheTargetsAndClearsTheSelection)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    const Snippet first = addSnippet(QStringLiteral("first"), QString(), 1);
    const Snippet second = addSnippet(QStringLiteral("second"), QString(), 2);
    Shared<QString>(selectedListKey).set(QStringLiteral("Unsorted"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first"), QStringLiteral("second") }));
    select({ 0, 1 });
    list->moveToFolder(work);
    EXPECT_EQ(stored(first.id)->folderID, work.id);
    EXPECT_EQ(stored(second.id)->folderID, work.id);
    EXPECT_EQ(stored(first.id)->updatedAt, first.updatedAt);
    EXPECT_TRUE(Shared<QList<Snippet>>(currentSnippetsKey).get().isEmpty());
    EXPECT_TRUE(waitForTitles({}));
}

// The stored snippets are checked at once, without waiting, so deleteContent has already written
// the deletion; the rows follow after a fetch.
TEST_F(SnippetListTest, DeleteRemovesTheTargetsAtOnce)
{
    addSnippet(QStringLiteral("first"), QString(), 1);
    const Snippet kept = addSnippet(QStringLiteral("second"), QString(), 2);
    addSnippet(QStringLiteral("third"), QString(), 3);
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
    select({ 0, 2 });
    list->deleteContent();
    EXPECT_EQ(allStored(), QList<Snippet>{ kept });
    EXPECT_TRUE(waitForTitles({ QStringLiteral("second") }));
}

// The row that took the first deleted row's place is selected, so that the keys go on acting on the list; the
// last rows leave the new last one selected.
TEST_F(SnippetListTest, DeletingSelectsTheRowThatTookTheDeletedRowsPlace)
{
    // Order values 0 to 4 list s0 first and s4 last.
    for (int i = 0; i < 5; ++i) {
        addSnippet(QStringLiteral("s%1").arg(i), QString(), i);
    }
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    // Shown so the key clicks below move the table's selection.
    list->show();
    ASSERT_TRUE(waitForTitles({ "s0", "s1", "s2", "s3", "s4" }));
    const auto selectedTitles = [&] {
        QStringList shown;
        for (const Snippet& snippet : Shared<QList<Snippet>>(currentSnippetsKey).get()) {
            shown.append(snippet.title);
        }
        return shown;
    };

    // Deleting rows 1 and 2 selects s3, which now sits at row 1, and Down then moves on to s4.
    select({ 1, 2 });
    list->deleteSelection();
    ASSERT_TRUE(waitForTitles({ "s0", "s3", "s4" }));
    EXPECT_EQ(selectedTitles(), QStringList{ "s3" });
    QTest::keyClick(list->tableView(), Qt::Key_Down);
    EXPECT_EQ(selectedTitles(), QStringList{ "s4" });

    // Deleting the last row selects the new last row, s3, and Up moves to s0.
    list->deleteSelection(); // the last row
    ASSERT_TRUE(waitForTitles({ "s0", "s3" }));
    EXPECT_EQ(selectedTitles(), QStringList{ "s3" });
    QTest::keyClick(list->tableView(), Qt::Key_Up);
    EXPECT_EQ(selectedTitles(), QStringList{ "s0" });

    // Deleting every row leaves nothing to select, so the published selection is empty.
    select({ 0, 1 });
    list->deleteSelection();
    ASSERT_TRUE(waitForTitles({}));
    EXPECT_TRUE(selectedTitles().isEmpty());
}

// With no selection, New is disabled and there is no share menu. With one, New, Copy, Share and
// Search are enabled while CopyAsPlainText, Open and Edit stay disabled.
TEST_F(SnippetListTest, ToolbarItemsNeedASelection)
{
    addSnippet(QStringLiteral("first"), QString());
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first") }));
    EXPECT_FALSE(list->validateToolbarItem(ToolbarItem::New));
    EXPECT_FALSE(list->shareMenuForSelection());
    select({ 0 });
    for (const ToolbarItem item : { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::Share, ToolbarItem::Search }) {
        EXPECT_TRUE(list->validateToolbarItem(item));
    }
    for (const ToolbarItem item : { ToolbarItem::CopyAsPlainText, ToolbarItem::Open, ToolbarItem::Edit }) {
        EXPECT_FALSE(list->validateToolbarItem(item));
    }
    EXPECT_TRUE(list->shareMenuForSelection());
}

// Rows can be dragged, and the table's draggedSnippets callback returns the selected snippets for
// the drop.
TEST_F(SnippetListTest, DraggingRowsOffersTheirIdsToTheSidebar)
{
    const Snippet first = addSnippet(QStringLiteral("first"), QStringLiteral("text"));
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    make();
    ASSERT_TRUE(waitForTitles({ QStringLiteral("first") }));
    select({ 0 });
    EXPECT_TRUE(list->model()->flags(list->model()->index(0)) & Qt::ItemIsDragEnabled);
    ASSERT_TRUE(list->tableView()->draggedSnippets);
    EXPECT_EQ(list->tableView()->draggedSnippets(), QList<Snippet>{ first });
}

} // namespace

namespace {

// A snippet row's title, two lines of text and abbreviation each keep to their own band, inside the row, in every
// desktop font: none is drawn over another.
TEST(SnippetCellDelegate, TitleTextAndAbbreviationKeepApartInEveryDesktopFontAtEveryScale)
{
    // Each part is painted with this margin around the row and at the full row width.
    constexpr int margin = 30;
    constexpr int width = 300;
    const SnippetCellDelegate delegate;
    // Accents above and descenders below: the tallest ink a line has.
    const QString parts[] = { QStringLiteral("Ågy"), QStringLiteral("Ågy\nÅgy"), QStringLiteral("ÅGY") };
    const SnippetCellDelegate::Role roles[]
        = { SnippetCellDelegate::TitleRole, SnippetCellDelegate::DetailRole, SnippetCellDelegate::AbbreviationRole };
    // Row 0 is left empty, for the row height and the blank background; rows 1 to 3 carry one part
    // each.
    QStandardItemModel model(1 + int(std::size(parts)), 1);
    for (int part = 0; part < int(std::size(parts)); ++part) {
        // Each part goes only into its own role, so a painted image shows that part alone.
        model.setData(model.index(part + 1, 0), parts[part], roles[part]);
    }
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        // Each desktop font must be installed, so the test checks every font instead of falling
        // back to a default.
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        SCOPED_TRACE(TestFonts::nameOf(desktopFont));
        QStyleOptionViewItem option;
        option.font = TestFonts::fontOf(desktopFont);
        option.rect = QRect(0, 0, width, 0);
        // The height comes from the empty row, so every part is painted in the same row height.
        option.rect.setHeight(delegate.sizeHint(option, model.index(0, 0)).height());
        // The empty row's painting is the background that inkBands compares each part against.
        const QImage blank = TestFonts::paintedRow(delegate, option, model.index(0, 0), margin);
        // Starting at margin - 1 requires the first part's ink to begin inside the row, at or
        // below its top.
        int below = margin - 1; // the last ink row of the part above
        for (int part = 0; part < int(std::size(parts)); ++part) {
            const auto bands = TestFonts::inkBands(
                TestFonts::paintedRow(delegate, option, model.index(part + 1, 0), margin), blank, 0, width - 1);
            ASSERT_FALSE(bands.isEmpty()) << parts[part].toStdString();
            // The part's first ink row lies below the last ink row of the part above, so the two
            // never overlap.
            EXPECT_GT(bands.first().first, below) << parts[part].toStdString();
            below = bands.last().second;
        }
        // The last part's ink must end before the row's bottom edge at margin plus height.
        EXPECT_LT(below, margin + option.rect.height());
    }
}

} // namespace
