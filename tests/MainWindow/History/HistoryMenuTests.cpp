// Which history actions apply to which histories: the rules, the context menu with its hidden items and
// submenus, the targets of a right click, and the toolbar.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "ContextClicks.h"
#include "Core/BackgroundPool.h"
#include "LiteralTextChecks.h"
#include "MainWindow/History/HistoryContextMenu.h"
#include "MainWindow/History/HistoryValidation.h"
#include "Store/Folder/Folder.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/MenuHighlighting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QThread>

#include <algorithm>
#include <atomic>

using namespace MainWindowTest;
using namespace ActionsTest;

namespace {

// Builds an in-memory history with a fresh random id, the given content type and title, and every
// other field left at its default; two calls never share an id.
History history(ContentType type, const QString& title = QStringLiteral("x"))
{
    History made;
    made.id = QUuid::createUuid();
    made.contentType = type;
    made.title = title;
    return made;
}

DesktopApplication application(const QString& desktopId, const QString& name)
{
    DesktopApplication made;
    made.desktopId = desktopId;
    made.name = name;
    return made;
}

// Asks toolbarItemApplies about every toolbar item, in the order allCases gives them, for the
// traits of each selection. The expected lists are compared in that order, so they must follow the
// enumeration, not the toolbar's layout.
TEST(HistoryValidation, ToolbarItemsNeedASelection)
{
    // An image whose title is an https link: Open must stay off for it, because the rule goes by
    // content type and not by the title's text.
    History webImage = history(ContentType::Image, QStringLiteral("https://example.com/cat.png"));
    struct Case {
        const char* name;
        QList<History> selected;
        QList<ToolbarItem> enabled;
    };
    // The "nothing" case expects no item at all, so even New needs at least one history selected.
    const Case cases[] = {
        { "nothing", {}, {} },
        { "image", { history(ContentType::Image) },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::QuickLook, ToolbarItem::Share, ToolbarItem::Search } },
        // Open follows the context menu's rule: a link or a file history, whatever its title or scheme.
        { "image titled with a link", { webImage },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::QuickLook, ToolbarItem::Share, ToolbarItem::Search } },
        { "link the program does not open", { history(ContentType::URL, QStringLiteral("ftp://example.com/file")) },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::CopyAsPlainText, ToolbarItem::Open,
                ToolbarItem::QuickLook, ToolbarItem::Share, ToolbarItem::Search } },
        { "file", { history(ContentType::File) },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::Open, ToolbarItem::ShowInFinder, ToolbarItem::QuickLook,
                ToolbarItem::Share, ToolbarItem::Search } },
        { "text", { history(ContentType::PlainText) },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::CopyAsPlainText, ToolbarItem::QuickLook,
                ToolbarItem::Share, ToolbarItem::Search } },
    };
    for (const Case& c : cases) {
        QList<ToolbarItem> enabled;
        for (const ToolbarItem item : allCases<ToolbarItem>()) {
            // historyTraits is computed from the histories in memory, and the empty second
            // argument leaves the other input at its default.
            if (toolbarItemApplies(item, historyTraits(c.selected), {})) {
                enabled.append(item);
            }
        }
        // The case name labels a failing comparison, so one loop reports each case on its own.
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
}

// Drives the history list's context menu directly, as a right click would, without showing it on
// screen.
class HistoryContextMenuTest : public MainWindowFixture {
protected:
    // The context menu as it opens on the row, validated: the identifiers of the items shown.
    QStringList shownItems(int clickedRow)
    {
        // The clicked row is set before the menu is fetched, so validation sees that row, or the
        // selection it belongs to, as the target; -1 stands for a click below the last row.
        list().targets().setClickedRow(clickedRow);
        QMenu& menu = *list().menus().contextMenu();
        // Validation decides which items are visible. Every item that is left shown must also be
        // enabled, and a shown but disabled item fails the test just below.
        ActionValidation([this](QAction& action) { return list().menus().validateAction(action); }).validateMenu(menu);
        QStringList shown;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator() && action->isVisible()) {
                EXPECT_TRUE(action->isEnabled()) << actionIdentifier(*action).toStdString();
                shown.append(actionIdentifier(*action));
            }
        }
        return shown;
    }

    // Finds the context menu's item for a verb by its identifier and returns null when there is
    // none. Callers dereference the result at once, so the verb must be one the menu builds.
    QAction* item(HistoryVerb verb)
    {
        for (QAction* candidate : list().menus().contextMenu()->actions()) {
            if (actionIdentifier(*candidate) == historyListIdentifier(verb)) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Replaces the whole selection with the given rows, one single-row range each; an empty list
    // clears the selection.
    void selectRows(const QList<int>& rows)
    {
        QItemSelection selection;
        for (const int row : rows) {
            selection.select(list().model()->index(row), list().model()->index(row));
        }
        list().tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(HistoryContextMenuTest, ARightClickActsOnTheClickedRowUnlessItIsPartOfTheSelection)
{
    // The expectations read row n as the history titled "hn".
    const QList<History> histories = addTexts(6);
    ASSERT_TRUE(waitForRows(list(), 6));
    // Maps the ids of the target rows back to titles. An id that matches no added history gives an
    // empty string, so a stray target still shows in the comparison.
    const auto targets = [&] {
        QStringList titles;
        for (const QUuid& target : list().targets().idsAtRows(list().targets().targetRows())) {
            const auto found = std::find_if(
                histories.cbegin(), histories.cend(), [&](const History& history) { return history.id == target; });
            titles.append(found == histories.cend() ? QString() : found->title);
        }
        return titles;
    };
    selectRows({ 2, 3 });
    // Row 3 lies inside the selection {2, 3}, so the targets are the whole selection, in row
    // order.
    list().targets().setClickedRow(3);
    EXPECT_EQ(targets(), QStringList({ "h2", "h3" }));
    // Row 5 lies outside the selection, so it is the only target even though rows 2 and 3 stay
    // selected.
    list().targets().setClickedRow(5);
    EXPECT_EQ(targets(), QStringList{ "h5" });
    selectRows({});
    EXPECT_EQ(targets(), QStringList{ "h5" });
    // No row is clicked and nothing is selected, so there are no targets.
    list().targets().setClickedRow(-1);
    EXPECT_TRUE(targets().isEmpty());
    EXPECT_TRUE(shownItems(-1).isEmpty()); // below the rows with nothing selected: every item hidden
}

// Copies that come while a menu shows move every row down, and another window may delete a history meanwhile:
// the item chosen acts on the histories under the right click as the menu opened, and on nothing for one gone.
TEST_F(HistoryContextMenuTest, AMenusItemsActOnTheHistoriesItOpenedOnWhateverComesOrGoesMeanwhile)
{
    const QList<History> histories = addTexts(4);
    ASSERT_TRUE(waitForRows(list(), 4));
    HistoryTableView& table = *list().tableView();
    QList<QUuid> goneMeanwhile;
    // Each changes the rows under the open menu, and answers whether the list shows the change yet.
    int copies = 0;
    // Each call inserts a plain text history dated an hour plus a few seconds ahead, so it sorts
    // above every row, earlier copies included. The first call makes "new 1", dated now plus 3601
    // seconds. The call returns a check that holds once that copy is row 0.
    const auto copyArrives = [&]() -> std::function<bool()> {
        const QString title = QStringLiteral("new %1").arg(++copies);
        // After the copies the items make, which move their histories up as they are now.
        const History copy = insertHistory(*db, ContentType::PlainText, title, { { text, title.toUtf8() } },
            QDateTime::currentDateTimeUtc().addSecs(3600 + copies));
        // The id is captured by value so that the check outlives the local copy; waitUntil polls
        // it.
        return [&, id = copy.id] { return list().model()->rowOf(id) == 0; };
    };
    // Deletes the history through the database itself rather than through the menu, as another
    // window would. It returns a check that holds once the list no longer has a row for it.
    const auto deleteElsewhere = [&](const History& history) -> std::function<bool()> {
        goneMeanwhile.append(history.id);
        deleteHistoriesIgnoringErrors(*db, { history }, Persistence::shared(), FaviconFiles::shared());
        return [&, id = history.id] { return list().model()->rowOf(id) < 0; };
    };
    struct Case {
        const char* name;
        QList<QUuid> selected;
        QUuid clicked;
        std::function<std::function<bool()>()> meanwhile;
        QString item;
        // The text written to the pasteboard (several histories' joined, one per line), and the histories
        // deleted by the item.
        QString copied;
        QList<QUuid> deleted;
    };
    // A row deleted meanwhile gets nothing from either item: no pasteboard write and no further
    // deletion.
    const Case cases[] = {
        { "Copy of the clicked row", {}, histories[1].id, copyArrives, QStringLiteral("Copy"), "h1", {} },
        { "Copy of the selection clicked in", { histories[1].id, histories[2].id }, histories[2].id, copyArrives,
            QStringLiteral("Copy"), "h1\nh2", {} },
        { "Delete of the clicked row", {}, histories[2].id, copyArrives, QStringLiteral("Delete"), {},
            { histories[2].id } },
        { "Copy of a row deleted meanwhile", {}, histories[0].id, [&] { return deleteElsewhere(histories[0]); },
            QStringLiteral("Copy"), {}, {} },
        { "Delete of a row deleted meanwhile", {}, histories[3].id, [&] { return deleteElsewhere(histories[3]); },
            QStringLiteral("Delete"), {}, {} },
    };
    // Reads every stored history id straight from the database, so that what the chosen item
    // deleted can be found by difference.
    const auto stored = [&] {
        QList<QUuid> ids;
        for (const History& history :
            db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); })) {
            ids.append(history.id);
        }
        return ids;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is built from ids, because the copies arriving in earlier cases keep
        // moving the rows down.
        QItemSelection selection;
        for (const QUuid& id : c.selected) {
            selection.select(list().model()->indexOf(id), list().model()->indexOf(id));
        }
        table.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // The count of earlier writes marks where this case's writes begin, so only the write made
        // by this case's item is examined.
        const qsizetype writes = pasteboard.writes().size();

        // Right-clicks the centre of the clicked history's row as it is now, then waits for the
        // popup that opens.
        TestSupport::rightClick(table, table.visualRect(list().model()->indexOf(c.clicked)).center());
        QMenu* menu = TestSupport::openMenu();
        ASSERT_TRUE(menu);
        // The rows change only after the menu is open, and the item is chosen only once the list
        // shows the change.
        const std::function<bool()> shown = c.meanwhile();
        ASSERT_TRUE(TestSupport::waitUntil(shown));
        // The highlight follows the history, not the row number: after one copy arrives, a history
        // first shown at row 1 is outlined at row 2.
        EXPECT_EQ(table.menuHighlighting().highlightedRow(), list().model()->rowOf(c.clicked))
            << "the outline stays on the history right-clicked, and goes with it";
        // The snapshot is taken after the change made meanwhile, so a deletion done elsewhere does
        // not count as the item's.
        const QList<QUuid> before = stored();
        ASSERT_TRUE(TestSupport::chooseMenuItem(*menu, c.item));
        // Lets the item's background work finish before the pasteboard and the store are checked.
        finishBackgroundWork();

        // value(0) yields an empty list when the item wrote nothing, and the expected text is then
        // empty. For a selection the text is "h1\nh2".
        const QList<PasteboardItemData> written = pasteboard.writes().mid(writes).value(0);
        EXPECT_EQ(written.isEmpty() ? QString() : written.first().string(text).value_or(QString()), c.copied);
        QList<QUuid> deleted;
        const QList<QUuid> after = stored();
        // Deleted ids are those in the earlier snapshot missing from the later one, kept in the
        // earlier snapshot's order.
        for (const QUuid& id : before) {
            if (!after.contains(id)) {
                deleted.append(id);
            }
        }
        EXPECT_EQ(deleted, c.deleted);
    }
}

TEST_F(HistoryContextMenuTest, ItemsThatDoNotApplyAreHiddenAndOpenNamesTheDefaultApplication)
{
    const DesktopApplication browser = application(QStringLiteral("browser.desktop"), QStringLiteral("Browser"));
    // Makes Browser the desktop's default application for the link, so the Open item can be
    // retitled with its name.
    desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com/")), browser);
    const History link = add(ContentType::URL, "https://example.com/", { { text, "https://example.com/" } });
    const History image = add(ContentType::Image, "", { { png, "png" } });
    ASSERT_TRUE(waitForRows(list(), 2));

    // For the image, Open and Copy As Plain Text are hidden and Save As is shown.
    EXPECT_EQ(
        shownItems(list().model()->rowOf(image.id)), QStringList({ "copy", "quickLook", "saveAs", "share", "delete" }));
    // Until the default application is known, the item carries its plain title.
    EXPECT_EQ(item(HistoryVerb::Open)->text(), QStringLiteral("Open"));

    EXPECT_EQ(shownItems(list().model()->rowOf(link.id)),
        QStringList({ "copy", "copyAsPlainText", "open", "quickLook", "share", "convertToSnippet", "delete" }));
    // The link is read off the interface thread; the item shown is retitled when it is known.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return item(HistoryVerb::Open)->text() == "Open With Browser"; }));
    // Retitling the item changes nothing about which items are shown.
    EXPECT_EQ(shownItems(list().model()->rowOf(link.id)).size(), 7);
    EXPECT_EQ(item(HistoryVerb::Open)->text(), QStringLiteral("Open With Browser"));

    // Back on the image, the Open item does not keep the link's title.
    shownItems(list().model()->rowOf(image.id));
    EXPECT_EQ(item(HistoryVerb::Open)->text(), QStringLiteral("Open"));
}

TEST_F(HistoryContextMenuTest, OpenWithListsTheOtherApplicationsThatOpenEveryFile)
{
    const QUrl first = makeFile("a.txt");
    const QUrl second = makeFile("b.txt");
    const DesktopApplication editor = application(QStringLiteral("editor.desktop"), QStringLiteral("Editor"));
    const DesktopApplication viewer = application(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"));
    const DesktopApplication writer = application(QStringLiteral("writer.desktop"), QStringLiteral("Writer"));
    // a.txt lists Editor, Writer and Viewer, in that order; b.txt lists Viewer and Editor. The
    // first application in each list is the one the Open item names.
    desktop.setApplicationsForFile(first.toLocalFile(), { editor, writer, viewer });
    desktop.setApplicationsForFile(second.toLocalFile(), { viewer, editor });
    const History one = add(ContentType::File, "a.txt", { fileRow(first) });
    const History two = add(ContentType::File, "b.txt", { fileRow(second) });
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ first.toLocalFile() };
    // Writes metadata listing a.txt onto the first history, matching it by the lowercase text of
    // its id, straight through SQL.
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE id = ?"),
            { SqlValue(QString::fromUtf8(oneFile.toJson())), SqlValue(UUIDText::lowercase(one.id)) });
    });
    ASSERT_TRUE(waitForRows(list(), 2));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return list().model()->rowOf(one.id) >= 0 && list().model()->rowOf(two.id) >= 0; }));

    // The applications are found off the interface thread when the submenu opens.
    const auto openWithTitles = [&] {
        // aboutToShow is emitted by hand to start the look-up without showing the popup. The wait
        // ends once the single "Loading…" item has been replaced, and aboutToHide closes the
        // round.
        QMenu* submenu = item(HistoryVerb::OpenWith)->menu();
        emit submenu->aboutToShow();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return menuTitles(*submenu) != QStringList{ "Loading…" }; }));
        const QStringList titles = menuTitles(*submenu);
        emit submenu->aboutToHide();
        return titles;
    };
    EXPECT_TRUE(shownItems(list().model()->rowOf(one.id)).contains(QStringLiteral("openWith")));
    // Editor, first for a.txt, is the default and goes into the Open item's title.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return item(HistoryVerb::Open)->text() == "Open With Editor"; }));
    // Editor, as the default, is left out of the submenu, which lists Viewer then Writer.
    EXPECT_EQ(openWithTitles(), QStringList({ "Viewer", "Writer" }));
    // Triggering the first submenu item opens the file with Viewer, the application it shows.
    item(HistoryVerb::OpenWith)->menu()->actions().first()->trigger();
    ASSERT_EQ(desktop.openedWithApplication().size(), 1);
    EXPECT_EQ(desktop.openedWithApplication().first().application.desktopId, QStringLiteral("viewer.desktop"));

    // Both files: only applications that open both remain, and the first of them is left out. Both were recorded
    // in one second, so b.txt, recorded last, is listed first and gives the order (its default, Viewer, first).
    selectRows({ 0, 1 });
    // The click is below the rows, but the two selected rows become the targets.
    EXPECT_TRUE(shownItems(-1).contains(QStringLiteral("openWith")));
    EXPECT_EQ(item(HistoryVerb::Open)->text(), QStringLiteral("Open"));
    // Only Viewer and Editor open both files. Taken in b.txt's order, Viewer comes first and is
    // left out, which leaves Editor.
    EXPECT_EQ(openWithTitles(), QStringList{ "Editor" });

    // Files no application other than the default opens: the submenu says so.
    desktop.setApplicationsForFile(first.toLocalFile(), { editor });
    shownItems(list().model()->rowOf(one.id));
    EXPECT_EQ(openWithTitles(), QStringList{ "Nothing Available" });
    // The "Nothing Available" entry is there as text only and cannot be chosen.
    EXPECT_FALSE(item(HistoryVerb::OpenWith)->menu()->actions().first()->isEnabled());
}

TEST_F(HistoryContextMenuTest, ConvertToSnippetOffersTheFoldersInTheirOrder)
{
    add(ContentType::PlainText, "words", {});
    ASSERT_TRUE(waitForRows(list(), 1));
    shownItems(0);
    // With no folders in the store, the item has no submenu at all.
    EXPECT_EQ(item(HistoryVerb::ConvertToSnippet)->menu(), nullptr);

    db->write([](Database& d) {
        // Second is inserted before First but has the higher index, so the order shown must come
        // from the index and not from insertion.
        for (const auto& [title, index] : { std::pair{ "Second", 2 }, std::pair{ "First", 1 } }) {
            Folder::Draft draft;
            draft.id = QUuid::createUuid();
            draft.title = QString::fromUtf8(title);
            draft.index = index;
            insertDrafts(d, QList<Folder::Draft>{ draft });
        }
    });
    // Each poll validates the menu again, because the folders reach the list asynchronously.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        shownItems(0);
        return item(HistoryVerb::ConvertToSnippet)->menu() != nullptr;
    }));
    QStringList folders;
    for (QAction* folderItem : item(HistoryVerb::ConvertToSnippet)->menu()->actions()) {
        folders.append(folderItem->text());
    }
    EXPECT_EQ(folders, QStringList({ "First", "Second" }));
}

// An application's or a folder's name is text of others: a "&" in it is no mnemonic, and markup stays text.
TEST_F(HistoryContextMenuTest, ApplicationAndFolderNamesShowAsWritten)
{
    using LiteralTextChecks::markupTitle;
    using LiteralTextChecks::shownInMenu;
    // The same markup title names the default application for the link, one of the file's
    // applications, and a folder. Every check passes the item's text through shownInMenu before
    // comparing it with that title unchanged.
    const DesktopApplication named = application(QStringLiteral("named.desktop"), markupTitle);
    desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com/")), named);
    const QUrl file = makeFile("a.txt");
    desktop.setApplicationsForFile(
        file.toLocalFile(), { application(QStringLiteral("editor.desktop"), QStringLiteral("Editor")), named });
    const History link = add(ContentType::URL, "https://example.com/", { { text, "https://example.com/" } });
    const History stored = add(ContentType::File, "a.txt", { fileRow(file) });
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ file.toLocalFile() };
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE id = ?"),
            { SqlValue(QString::fromUtf8(oneFile.toJson())), SqlValue(UUIDText::lowercase(stored.id)) });
        // The folder draft gets no index, only an id and the markup title.
        Folder::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = markupTitle;
        insertDrafts(d, QList<Folder::Draft>{ draft });
    });
    ASSERT_TRUE(waitForRows(list(), 2));

    shownItems(list().model()->rowOf(link.id));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return shownInMenu(item(HistoryVerb::Open)->text()) == QStringLiteral("Open With ") + markupTitle; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        shownItems(list().model()->rowOf(link.id));
        return item(HistoryVerb::ConvertToSnippet)->menu() != nullptr;
    }));
    // The only folder is the one titled with markup, so it is the first and only entry.
    EXPECT_EQ(shownInMenu(item(HistoryVerb::ConvertToSnippet)->menu()->actions().first()->text()), markupTitle);

    // Revalidates until the file's row offers Open With, which needs the metadata written above to
    // have reached the list.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return shownItems(list().model()->rowOf(stored.id)).contains(QStringLiteral("openWith")); }));
    QMenu* openWith = item(HistoryVerb::OpenWith)->menu();
    ASSERT_NE(openWith, nullptr);
    emit openWith->aboutToShow();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return menuTitles(*openWith) != QStringList{ "Loading…" }; }));
    // Editor is left out as the default, which leaves exactly one entry.
    ASSERT_EQ(menuTitles(*openWith).size(), 1);
    EXPECT_EQ(shownInMenu(menuTitles(*openWith).first()), markupTitle);
    emit openWith->aboutToHide();
}

TEST_F(HistoryContextMenuTest, AnItemOutsideTheContextMenuIsDisabledButNeverHidden)
{
    add(ContentType::PlainText, "words", {});
    ASSERT_TRUE(waitForRows(list(), 1));
    // Actions built outside the context menu, one with a known identifier and one with an
    // identifier the menus do not handle.
    QAction plainDelete;
    setActionIdentifier(plainDelete, QStringLiteral("delete"));
    QAction unknown;
    setActionIdentifier(unknown, QStringLiteral("teleport"));
    // Nothing is clicked or selected, so Delete has no target; validation answers false but leaves
    // the action visible.
    EXPECT_FALSE(list().menus().validateAction(plainDelete)); // no target
    EXPECT_TRUE(plainDelete.isVisible());
    selectRows({ 0 });
    EXPECT_TRUE(list().menus().validateAction(plainDelete));
    // An identifier the menus do not know is refused, yet it is still not hidden.
    EXPECT_FALSE(list().menus().validateAction(unknown));
    EXPECT_TRUE(unknown.isVisible());
}

TEST_F(HistoryContextMenuTest, TheListsToolbarValidationReadsTheSelection)
{
    const History image = add(ContentType::Image, "", { { png, "png" } });
    ASSERT_TRUE(waitForRows(list(), 1));
    // Without a selection even Copy is off, whatever row exists.
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::Copy));
    selectRows({ 0 });
    EXPECT_TRUE(list().menus().validateToolbarItem(ToolbarItem::Copy));
    EXPECT_TRUE(list().menus().validateToolbarItem(ToolbarItem::Share));
    // For an image, Copy As Plain Text, Show In Finder and Open With are all refused.
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::CopyAsPlainText));
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::ShowInFinder));
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::OpenWith));
    // The list reports the image's content type from the row it holds.
    EXPECT_EQ(list().model()->contentTypeAt(0), image.contentType);
}

// The list over a database that refuses reads once its rows are listed: what the menus and the toolbar decide
// must come from what the list holds.
class ValidationWithoutReadsTest : public RefusingListFixture {
protected:
    // The context menu over the selection, validated: the identifiers of the items shown.
    QStringList shownContextItems()
    {
        // Like shownItems above, but over the refusing list's current selection, and without
        // requiring shown items to be enabled.
        HistoryListMenus& menus = refusingList().menus();
        QMenu& menu = *menus.contextMenu();
        ActionValidation([&](QAction& action) { return menus.validateAction(action); }).validateMenu(menu);
        QStringList shown;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator() && action->isVisible()) {
                shown.append(actionIdentifier(*action));
            }
        }
        return shown;
    }

    // Only toolbar items that map to a history verb are asked about; each is reported by its raw
    // identifier.
    QStringList enabledToolbarItems()
    {
        QStringList enabled;
        for (const ToolbarItem item : allCases<ToolbarItem>()) {
            if (historyVerb(item) && refusingList().menus().validateToolbarItem(item)) {
                enabled.append(rawValue(item));
            }
        }
        return enabled;
    }
};

TEST_F(ValidationWithoutReadsTest, TheItemsOfEverySelectionAreDecidedWithoutReadingTheHistories)
{
    HistoryMetadata webSource;
    webSource.sourceURL = QStringLiteral("https://example.com/page");
    const QUrl file = makeFile("a.txt");
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ file.toLocalFile() };
    // Fixed, increasing UTC times give the six histories a known order, whatever the clock says.
    const auto at = [](int seconds) { return QDateTime::fromSecsSinceEpoch(1'000'000 + seconds, Qt::UTC); };
    // The text carries a web source address in its metadata, which is what brings Open Source URL
    // into its menu.
    const History text = insertHistory(
        *refusing, ContentType::PlainText, "words", { { ActionsTest::text, "words" } }, at(1), std::nullopt, webSource);
    const History link = insertHistory(
        *refusing, ContentType::URL, "https://example.com/", { { ActionsTest::text, "https://example.com/" } }, at(2));
    const History files
        = insertHistory(*refusing, ContentType::File, "a.txt", { fileRow(file) }, at(3), std::nullopt, oneFile);
    const History image = insertHistory(*refusing, ContentType::Image, "", { { png, "png" } }, at(4));
    const History colour
        = insertHistory(*refusing, ContentType::Color, "#ff0000", { { ActionsTest::text, "#ff0000" } }, at(5));
    // A colour with an empty title and no data. Its context menu drops Copy As Plain Text and
    // Edit, while its toolbar list still holds them.
    const History blankColour = insertHistory(*refusing, ContentType::Color, "", {}, at(6));
    ASSERT_TRUE(waitForRows(refusingList(), 6));
    // From here on the database refuses reads, so each decision below must come from what the list
    // already holds.
    refusing->refuseReads();

    struct Case {
        const char* name;
        QList<QUuid> selected;
        QStringList contextItems;
        QStringList toolbarItems;
    };
    // The mixed case expects neither history's lists alone: Save As and Open Source URL appear
    // together, and the toolbar keeps Edit.
    const Case cases[] = {
        { "text copied from a web page", { text.id },
            { "copy", "copyAsPlainText", "quickLook", "edit", "share", "openSourceURL", "convertToSnippet", "delete" },
            { "copy", "copyAsPlainText", "quickLook", "edit", "share" } },
        { "link", { link.id },
            { "copy", "copyAsPlainText", "open", "quickLook", "edit", "share", "convertToSnippet", "delete" },
            { "copy", "copyAsPlainText", "open", "quickLook", "edit", "share" } },
        { "file", { files.id }, { "copy", "open", "openWith", "showInFinder", "quickLook", "share", "delete" },
            { "copy", "open", "openWith", "showInFinder", "quickLook", "share" } },
        { "image", { image.id }, { "copy", "quickLook", "saveAs", "share", "delete" },
            { "copy", "quickLook", "share" } },
        { "colour", { colour.id }, { "copy", "copyAsPlainText", "quickLook", "edit", "convertToSnippet", "delete" },
            { "copy", "copyAsPlainText", "quickLook", "edit" } },
        { "colour without its code", { blankColour.id }, { "copy", "quickLook", "convertToSnippet", "delete" },
            { "copy", "copyAsPlainText", "quickLook", "edit" } },
        { "text and image", { text.id, image.id },
            { "copy", "copyAsPlainText", "quickLook", "saveAs", "share", "openSourceURL", "convertToSnippet",
                "delete" },
            { "copy", "copyAsPlainText", "quickLook", "edit", "share" } },
        { "nothing", {}, {}, {} },
    };
    for (const Case& c : cases) {
        select(c.selected);
        EXPECT_EQ(shownContextItems(), c.contextItems) << c.name;
        EXPECT_EQ(enabledToolbarItems(), c.toolbarItems) << c.name;
    }
    // No read reached the database from the interface thread across all the cases.
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
}

TEST_F(ValidationWithoutReadsTest, SelectingThousandsOfRowsValidatesWithoutReading)
{
    constexpr int count = 3000;
    QList<History::Draft> drafts;
    for (int i = 0; i < count; ++i) {
        // Texts, with one file history among them.
        History::Draft draft = datedHistoryDraft(
            QStringLiteral("text %1").arg(i), {}, i == count / 2 ? ContentType::File : ContentType::PlainText, i, i);
        if (i == count / 2) {
            draft.metadata.files = QStringList{ QStringLiteral("/tmp/a.txt") };
        }
        drafts.append(draft);
    }
    // All 3000 drafts are inserted in a single write.
    refusing->write([&](Database& d) { insertDrafts(d, drafts); });
    ASSERT_TRUE(waitForRows(refusingList(), count));
    refusing->refuseReads();

    refusingList().tableView()->selectAll();
    // That single file history among 3000 texts turns on Open, Open With and Show In Finder for
    // the whole selection.
    EXPECT_EQ(enabledToolbarItems(),
        QStringList({ "copy", "copyAsPlainText", "open", "openWith", "showInFinder", "quickLook", "edit", "share" }));
    EXPECT_EQ(shownContextItems(),
        QStringList({ "copy", "copyAsPlainText", "open", "openWith", "showInFinder", "quickLook", "share",
            "convertToSnippet", "delete" }));
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
}

// The Open With menus over a database that counts the reads asked on the interface thread and a desktop that
// counts the look-ups asked there: opening them reads the stored files and finds the applications on workers.
class OpenWithLoadingTest : public ValidationWithoutReadsTest {
protected:
    // Three applications the tests assign to files in differing orders.
    const DesktopApplication editor = application(QStringLiteral("editor.desktop"), QStringLiteral("Editor"));
    const DesktopApplication viewer = application(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"));
    const DesktopApplication writer = application(QStringLiteral("writer.desktop"), QStringLiteral("Writer"));

    // Returns the context menu's Open With submenu, or null when the item is absent or has no
    // submenu.
    QMenu* openWithSubmenu()
    {
        QAction* found = actionWithIdentifier(
            refusingList().menus().contextMenu()->actions(), historyListIdentifier(HistoryVerb::OpenWith));
        return found ? found->menu() : nullptr;
    }

    // A history's current row in the refusing list, or a negative number when it has none.
    int rowOf(const History& history) { return refusingList().model()->rowOf(history.id); }
};

TEST_F(OpenWithLoadingTest, TheMenusAreFoundOffTheInterfaceThreadAndFilledWhenTheAnswerComes)
{
    const History first = addFileOpenedWith(*refusing, QStringLiteral("a.txt"), { editor, writer, viewer }, 1);
    const History second = addFileOpenedWith(*refusing, QStringLiteral("b.txt"), { editor, viewer, writer }, 2);
    ASSERT_TRUE(waitForRows(refusingList(), 2));
    select({ first.id, second.id });
    // Read counting starts here, after the rows are listed, and look-ups are held so the submenu
    // can be seen while it waits.
    refusing->countReadsFromNow();
    desktop.holdLookUps();

    // The context menu opens on the selection and its submenu shows while the answer is held back.
    HistoryListMenus& menus = refusingList().menus();
    // Opens the context menu at the first history's row; since that row is part of the selection,
    // both files are the targets.
    menus.showContextMenu(refusingList().tableView()->visualRect(refusingList().model()->index(rowOf(first))).center());
    QMenu* submenu = openWithSubmenu();
    ASSERT_NE(submenu, nullptr);
    submenu->popup(QPoint(0, 0));
    ASSERT_TRUE(submenu->isVisible());
    // While the answer is held back, the submenu shows one disabled "Loading…" item.
    EXPECT_EQ(menuTitles(*submenu), QStringList{ "Loading…" });
    EXPECT_FALSE(submenu->actions().first()->isEnabled());
    const int heightWhileLoading = submenu->height();

    // The answer fills the shown submenu where it is, which grows to its items.
    desktop.releaseLookUps();
    // Editor is first for both files and is left out as the default; Viewer and Writer open both.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return menuTitles(*submenu) == QStringList({ "Viewer", "Writer" }); }));
    EXPECT_TRUE(submenu->isVisible());
    // The submenu stays open where it is and grows to its new items.
    EXPECT_GT(submenu->height(), heightWhileLoading);
    EXPECT_TRUE(submenu->actions().first()->isEnabled());

    // Choosing an item opens both files with what was read for the menu.
    submenu->actions().first()->trigger();
    ASSERT_EQ(desktop.openedWithApplication().size(), 1);
    // The files chosen are the two read for the menu, and no new read is made when the item is
    // triggered.
    EXPECT_EQ(desktop.openedWithApplication().first().application, viewer);
    EXPECT_EQ(desktop.openedWithApplication().first().files.size(), 2);
    submenu->hide();
    menus.contextMenu()->hide();

    // The toolbar's menu of the selection leads with the default application.
    QMenu toolbarMenu;
    // In the toolbar's menu the default, Editor, comes first, followed by a separator, shown as
    // "-", then the other applications.
    menus.loadOpenWithMenuForSelection(toolbarMenu);
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return menuTitles(toolbarMenu) == QStringList({ "Editor", "-", "Viewer", "Writer" });
    }));

    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
    EXPECT_EQ(desktop.lookUpsOnMainThread(), 0);
}

TEST_F(OpenWithLoadingTest, AnAnswerForTargetsThatChangedMeanwhileIsDropped)
{
    const History first = addFileOpenedWith(*refusing, QStringLiteral("a.txt"), { editor, viewer }, 1);
    const History second = addFileOpenedWith(*refusing, QStringLiteral("b.txt"), { editor, writer }, 2);
    ASSERT_TRUE(waitForRows(refusingList(), 2));
    // Waits for every background task, then handles the queued events, so any answer sent to the
    // interface thread has been delivered.
    const auto answersDelivered = [] {
        BackgroundPool::shared().waitForDone();
        QCoreApplication::processEvents();
    };

    struct Case {
        const char* name;
        std::function<void()> before; // makes the first history the target
        std::function<void()> change; // makes the second one the target
        bool contextSubmenu;
    };
    const Case cases[] = {
        { "context submenu, another row clicked",
            [&] {
                refusingList().targets().setClickedRow(rowOf(first));
                shownContextItems();
            },
            [&] {
                refusingList().targets().setClickedRow(rowOf(second));
                shownContextItems();
            },
            true },
        { "toolbar menu, another selection", [&] { select({ first.id }); }, [&] { select({ second.id }); }, false },
    };
    for (const Case& c : cases) {
        QMenu toolbarMenu;
        c.before();
        // The submenu is taken after before() has validated the menu; the toolbar case uses a
        // local menu.
        QMenu& holder = c.contextSubmenu ? *openWithSubmenu() : toolbarMenu;
        const auto open = [&] {
            if (c.contextSubmenu) {
                emit holder.aboutToShow();
            } else {
                refusingList().menus().loadOpenWithMenuForSelection(holder);
            }
        };
        // Look-ups are held while the target changes. Released afterwards, the answer for the
        // first history arrives for a menu whose target is now the second, and it is dropped.
        desktop.holdLookUps();
        open();
        c.change();
        desktop.releaseLookUps();
        answersDelivered();
        // The dropped answer leaves the placeholder in place.
        EXPECT_EQ(menuTitles(holder), QStringList{ "Loading…" }) << c.name;

        // Opened again, it shows the applications of its new target.
        open();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return menuTitles(holder).contains(QStringLiteral("Writer")); }))
            << c.name;
        EXPECT_FALSE(menuTitles(holder).contains(QStringLiteral("Viewer"))) << c.name;
        // Clears the click and the selection so that the next case starts with no targets.
        refusingList().targets().setClickedRow(-1);
        select({});
    }
}

} // namespace
