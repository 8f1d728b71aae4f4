// The main window's controller: its visibility, title, window-wide commands, menus and toolbar.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "Extensions/NamedColor.h"
#include "ImageFixtures.h"
#include "MainWindow/Folder/FolderWindowController.h"
#include "MainWindow/Folder/FormActions.h"
#include "MainWindow/History/HistoryListPreviewPresenter.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/MainMenu.h"
#include "MainWindow/MainToolbar.h"
#include "MainWindow/MainWindowFrame.h"
#include "MainWindow/Sidebar/SidebarModel.h"
#include "MainWindow/Sidebar/SidebarOutlineView.h"
#include "MainWindow/Sidebar/SidebarViewController.h"
#include "MainWindow/Snippets/Detail/SnippetsDetailViewController.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"
#include "MainWindow/Snippets/List/SnippetTableView.h"
#include "MainWindow/TabViewController.h"
#include "MainWindow/TextEditor/EditorSheet.h"
#include "MainWindow/TextEditor/TextEditorWindowController.h"
#include "MainWindow/WindowController.h"
#include "Preview/PreviewCache.h"
#include "SharedValues/ObservationLoop.h"
#include "Store/Folder/Folder.h"
#include "Store/History/HistoryEdits.h"
#include "Store/Snippet/Snippet.h"
#include "Store/Snippet/SnippetKeys.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/ContextMenuKey.h"

#include "ContextClicks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace MainWindowTest;
using namespace std::chrono_literals;

namespace {

class MainWindowControllerTest : public MainWindowFixture {
protected:
    WindowController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<WindowController>(mainWindowServices());
        }
        return *m_controller;
    }

    QAction* menuItem(const QString& identifier)
    {
        for (QMenu* menu : controller().mainMenu().menus()) {
            for (QAction* action : menu->actions()) {
                if (actionIdentifier(*action) == identifier) {
                    return action;
                }
            }
        }
        return nullptr;
    }

    // The window shown and active, "h1" typed into its search field; over the histories of addTexts(40), the list
    // then shows the eleven that match.
    HistoryListViewController& showSearchingForH1()
    {
        controller().show();
        controller().mainWindow()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(controller().mainWindow()));
        HistoryListViewController& list = *controller().historyListViewController();
        EXPECT_TRUE(waitForRows(list, 40));
        controller().searchField()->setFocus();
        QTest::keyClicks(controller().searchField(), QStringLiteral("h1"));
        waitForRows(list, 11);
        return list;
    }

    // How many times the shared value was written from now on.
    template <typename T> std::shared_ptr<int> countWrites(const SharedKey<T>& key)
    {
        auto writes = std::make_shared<int>(-1); // the first run is not a write
        m_tokens.push_back(observe([key, writes] {
            Shared<T>(key).get();
            ++*writes;
        }));
        return writes;
    }

    Folder addFolder(const QString& title, qint64 index)
    {
        Folder::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = title;
        draft.index = index;
        db->write([&](Database& database) { insertDrafts(database, QList<Folder::Draft>{ draft }); });
        return *db->read([&](Database& database) { return fetchFolder(database, *draft.id); });
    }

    QList<Snippet> snippets()
    {
        return db->read([](Database& database) { return fetchAll<Snippet>(database, Request(Snippet::table())); });
    }

    // The one snippet stored now that `before` did not hold; none when not exactly one was added.
    std::optional<Snippet> addedSnippet(const QList<Snippet>& before)
    {
        const QList<Snippet> after = snippets();
        const auto isNew = [&](const Snippet& snippet) {
            return std::none_of(before.begin(), before.end(), [&](const Snippet& old) { return old.id == snippet.id; });
        };
        const auto added = std::find_if(after.begin(), after.end(), isNew);
        return after.size() == before.size() + 1 && added != after.end() ? std::optional(*added) : std::nullopt;
    }

    void addSnippet(const QString& content)
    {
        Snippet::Draft draft;
        draft.id = QUuid::createUuid();
        draft.content = content;
        db->write([&](Database& database) { insertDrafts(database, QList<Snippet::Draft>{ draft }); });
    }

    void addSnippets(int count)
    {
        for (int i = 0; i < count; ++i) {
            addSnippet(QStringLiteral("snippet %1").arg(i));
        }
    }

    // Waits until the snippet is the one selected, published for the editor.
    static bool waitUntilSelected(const QUuid& snippet)
    {
        return TestSupport::waitUntil([&] {
            const QList<Snippet> current = Shared<QList<Snippet>>(currentSnippetsKey).get();
            return current.size() == 1 && current.first().id == snippet;
        });
    }

    void TearDown() override
    {
        m_tokens.clear();
        m_controller.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<WindowController> m_controller;
    std::vector<ObservationToken> m_tokens;
};

TEST_F(MainWindowControllerTest, VisibilityFollowsTheWindow)
{
    // Nothing is on screen yet, whatever the flag's default says (a start at login shows nothing).
    EXPECT_FALSE(controller().isVisible());
    EXPECT_FALSE(controller().window()->isVisible());

    controller().show();
    EXPECT_TRUE(controller().isVisible());
    EXPECT_TRUE(controller().window()->isVisible());
    controller().hide();
    EXPECT_FALSE(controller().isVisible());
    EXPECT_FALSE(controller().window()->isVisible());

    controller().show();
    controller().window()->close(); // the user closes it
    EXPECT_FALSE(controller().isVisible());

    // The first toggle after a start at login shows it; the next hides it.
    controller().toggle();
    EXPECT_TRUE(controller().window()->isVisible());
    controller().toggle();
    EXPECT_FALSE(Shared<bool>(isMainWindowVisibleKey).get());
}

TEST_F(MainWindowControllerTest, ClosingEmptiesOnlyTheMainWindowsPreviewCache)
{
    const auto content = std::make_shared<PreviewContent>();
    const QUuid id = QUuid::createUuid();
    PreviewCache::mainWindow().insert(id, content);
    PreviewCache::pasteList().insert(id, content);
    controller().show();
    controller().hide();
    EXPECT_EQ(PreviewCache::mainWindow().count(), 0);
    EXPECT_EQ(PreviewCache::pasteList().count(), 1);
    PreviewCache::pasteList().removeAll();
}

TEST_F(MainWindowControllerTest, TitleNamesTheListAndTheNumberOfListedHistoriesOrSnippets)
{
    addTexts(3);
    controller().show();
    ASSERT_TRUE(waitForRows(*controller().historyListViewController(), 3));
    EXPECT_EQ(controller().mainWindow()->windowTitle(), QStringLiteral("All — 3 items"));

    Shared<QString>(selectedListKey).set(QStringLiteral("PlainText"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return controller().mainWindow()->windowTitle() == QStringLiteral("Plain Text — 3 items"); }));

    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return controller().mainWindow()->windowTitle() == QStringLiteral("All — 0 items"); }));
    EXPECT_EQ(controller().tabViewController()->currentIndex(), 1);
}

TEST_F(MainWindowControllerTest, TabsFollowTheSelectedListAndClearTheOtherTabsSelection)
{
    addTexts(2);
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 2));
    list.tableView()->selectAll();
    struct Case {
        QString selectedList;
        int tab;
    };
    const Case cases[] = {
        { QStringLiteral("PlainText"), 0 },
        { QStringLiteral("Unsorted"), 1 },
        { QStringLiteral("FolderSection"), 1 },
        { UUIDText::uppercase(QUuid::createUuid()), 0 }, // a deleted folder reads as the All filter, once read
        { QStringLiteral("Snippets"), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedList.toStdString());
        Shared<QString>(selectedListKey).set(c.selectedList);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return controller().tabViewController()->currentIndex() == c.tab; }));
    }
    EXPECT_TRUE(list.tableView()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(list.model()->rowCount(), 0); // the history list does no work while the snippets show
}

TEST_F(MainWindowControllerTest, CommandsWriteOnlyWhatChanges)
{
    controller();
    const auto listWrites = countWrites(selectedListKey);
    const auto orderWrites = countWrites(historiesSortOrderKey);
    controller().goTo(QStringLiteral("History"));
    controller().updateSortOrder(HistorySortOrder::DateCopied);
    EXPECT_EQ(*listWrites, 0);
    EXPECT_EQ(*orderWrites, 0);
    controller().goTo(QStringLiteral("Image"));
    controller().updateSortOrder(HistorySortOrder::DateCreated);
    EXPECT_EQ(*listWrites, 1);
    EXPECT_EQ(*orderWrites, 1);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Image"));
    EXPECT_EQ(Shared<HistorySortOrder>(historiesSortOrderKey).get(), HistorySortOrder::DateCreated);
}

TEST_F(MainWindowControllerTest, FindFocusesTheSearchFieldOnlyWhileTheToolbarShows)
{
    controller().show();
    controller().toolbar()->hide();
    controller().performFindPanelAction();
    EXPECT_FALSE(Shared<bool>(searchFieldFocusedKey).get());

    controller().toolbar()->show();
    controller().performFindPanelAction();
    EXPECT_TRUE(Shared<bool>(searchFieldFocusedKey).get());
    ASSERT_TRUE(controller().searchField());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return controller().searchField()->hasFocus(); }));
}

TEST_F(MainWindowControllerTest, SortItemsAreCheckedOnHistoryListsAndDisabledElsewhere)
{
    controller();
    Shared<HistorySortOrder>(historiesSortOrderKey).set(HistorySortOrder::DateCreated);
    QAction* copied = menuItem(QStringLiteral("dateCopied"));
    QAction* created = menuItem(QStringLiteral("dateCreated"));
    ASSERT_TRUE(copied && created);
    EXPECT_TRUE(controller().validateMenuItem(*created));
    EXPECT_TRUE(controller().validateMenuItem(*copied));
    EXPECT_TRUE(created->isChecked());
    EXPECT_FALSE(copied->isChecked());

    for (const QString& list :
        { QStringLiteral("Snippets"), QStringLiteral("Unsorted"), QStringLiteral("ClipboardSection") }) {
        Shared<QString>(selectedListKey).set(list);
        EXPECT_FALSE(controller().validateMenuItem(*created)) << list.toStdString();
    }
}

TEST_F(MainWindowControllerTest, GoToItemsAreTitledAfterTheirListAndCheckTheSelectedOne)
{
    controller();
    Shared<QString>(selectedListKey).set(QStringLiteral("Link"));
    QStringList titles;
    QStringList checked;
    for (const QString& list : MainMenu::goToLists()) {
        QAction* item = menuItem(list);
        ASSERT_TRUE(item) << list.toStdString();
        EXPECT_TRUE(controller().validateMenuItem(*item));
        titles.append(item->text());
        if (item->isChecked()) {
            checked.append(list);
        }
    }
    EXPECT_EQ(titles,
        QStringList({ "All", "Plain Text", "Rich Text", "Link", "File", "Image", "Color", "Data", "All Snippets" }));
    EXPECT_EQ(checked, QStringList{ "Link" });

    // Ctrl+8 shows the last filter, and the title says which.
    QAction* last = menuItem(MainMenu::goToLists().value(7));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_8));
    last->trigger();
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return controller().mainWindow()->windowTitle() == QStringLiteral("Data — 0 items");
    })) << controller().mainWindow()->windowTitle().toStdString();
}

TEST_F(MainWindowControllerTest, HistoryItemsOfTheMenuBarFollowTheListAndAreNeverHidden)
{
    const QList<History> histories = addTexts(2);
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 2));
    QAction* copy = menuItem(QStringLiteral("copy"));
    QAction* saveAs = menuItem(QStringLiteral("saveAs"));
    ASSERT_TRUE(copy && saveAs);
    EXPECT_FALSE(controller().validateMenuItem(*copy)); // nothing selected
    EXPECT_TRUE(copy->isVisible());

    list.tableView()->selectAll();
    EXPECT_TRUE(controller().validateMenuItem(*copy));
    EXPECT_FALSE(controller().validateMenuItem(*saveAs)); // no image
    EXPECT_TRUE(saveAs->isVisible());

    // Copy through its key, which follows the selection: the selected histories go to the pasteboard.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return copy->isEnabled(); }));
    copy->trigger();
    ASSERT_TRUE(waitForWrites(1));
    ASSERT_EQ(pasteboard.writes().first().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().string(ActionsTest::text), QStringLiteral("h0\nh1"));
}

// Shift+F10 opens the menu the Menu key opens (X11 delivers that key as a context menu event from the keyboard),
// in each list of the window that has one: for the current row of the histories, the snippets and the sidebar.
TEST_F(MainWindowControllerTest, ShiftF10OpensTheMenuTheMenuKeyOpensInEveryList)
{
    ContextMenuKey contextMenuKey; // as the program installs it
    qApp->installEventFilter(&contextMenuKey);
    addTexts(3);
    addFolder(QStringLiteral("Work"), 0);
    Snippet::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = QStringLiteral("a snippet");
    draft.content = QStringLiteral("snippet text");
    db->write([&](Database& d) { insertDrafts(d, QList<Snippet::Draft>{ draft }); });
    controller().show();
    HistoryListViewController& histories = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(histories, 3));

    // The titles of the items the menu that opens shows, which is then closed; none when nothing opens.
    const auto openedMenu = [] {
        QMenu* menu = TestSupport::openMenu();
        if (!menu) {
            return QStringList();
        }
        const QStringList shown = TestSupport::visibleItems(*menu);
        menu->hide();
        QCoreApplication::processEvents();
        return shown;
    };
    struct Case {
        const char* name;
        std::function<QAbstractItemView&()> focus;
    };
    const Case cases[] = {
        { "histories",
            [&]() -> QAbstractItemView& {
                HistoryTableView& table = *histories.tableView();
                table.setCurrentIndex(histories.model()->index(1));
                return table;
            } },
        { "sidebar",
            [&]() -> QAbstractItemView& {
                QAbstractItemView& outline = *controller().sidebar()->outlineView();
                QModelIndexList work;
                EXPECT_TRUE(TestSupport::waitUntil([&] {
                    work = outline.model()->match(outline.model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Work"),
                        1, Qt::MatchExactly | Qt::MatchRecursive);
                    return !work.isEmpty();
                }));
                outline.selectionModel()->setCurrentIndex(work.value(0), QItemSelectionModel::NoUpdate);
                return outline;
            } },
        { "snippets",
            [&]() -> QAbstractItemView& {
                Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
                SnippetListViewController& snippets = *controller().tabViewController()->snippetListViewController();
                EXPECT_TRUE(TestSupport::waitUntil([&] { return snippets.model()->rowCount() == 1; }));
                snippets.tableView()->setCurrentIndex(snippets.model()->index(0, 0));
                return *snippets.tableView();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractItemView& view = c.focus();
        controller().window()->activateWindow(); // a menu that closed may leave no window active here
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller().window()));
        view.setFocus();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return view.hasFocus(); }));
        const QPoint cursor = view.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, cursor, view.mapToGlobal(cursor));
        QApplication::sendEvent(&view, &menuKey);
        const QStringList byMenuKey = openedMenu();
        ASSERT_FALSE(byMenuKey.isEmpty());

        QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(openedMenu(), byMenuKey);
        QTest::keyClick(&view, Qt::Key_F10); // F10 alone opens nothing
        EXPECT_TRUE(openedMenu().isEmpty());
    }
}

// Save As… of the History menu (Ctrl+Shift+S) saves the selected image: from its key, pressed in the window, the
// save dialog offers the image's file. Its item is enabled by an image among the selection and saves the current
// row's: a text has nothing to save.
TEST_F(MainWindowControllerTest, CtrlShiftSSavesTheSelectedImage)
{
    const History image = ActionsTest::insertHistory(*db, ContentType::Image, QString(),
        { { ActionsTest::png, ImageFixtures::pngBytes(8, 8) } }, QDateTime::fromSecsSinceEpoch(1'000'100, Qt::UTC));
    const QList<History> texts = addTexts(1);
    controller().show();
    controller().mainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller().mainWindow()));
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 2));
    QAction* saveAs = menuItem(QStringLiteral("saveAs"));
    ASSERT_TRUE(saveAs);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    const auto selectOnly = [&](const History& history) {
        list.tableView()->setFocus();
        list.tableView()->selectOnly(list.model()->indexOf(history.id));
    };

    selectOnly(texts[0]);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !saveAs->isEnabled(); }));
    QTest::keyClick(controller().mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    finishBackgroundWork();
    EXPECT_TRUE(chooser.offers().isEmpty()) << "a text has no image to save";

    selectOnly(image);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return saveAs->isEnabled(); }));
    QTest::keyClick(controller().mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return chooser.offers().size() == 1; }));
    EXPECT_TRUE(chooser.offers().value(0).proposedName.endsWith(QStringLiteral(".png")));
}

TEST_F(MainWindowControllerTest, CopyAndDeleteOfTheMenuBarActOnTheSelectedSnippets)
{
    Snippet::Draft draft;
    draft.id = QUuid::createUuid();
    draft.content = QStringLiteral("snippet text");
    db->write([&](Database& d) { insertDrafts(d, QList<Snippet::Draft>{ draft }); });
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    controller().show();
    SnippetListViewController& list = *controller().tabViewController()->snippetListViewController();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.model()->rowCount() == 1; }));
    QAction* copy = menuItem(QStringLiteral("copy"));
    QAction* remove = menuItem(QStringLiteral("delete"));
    ASSERT_TRUE(copy && remove);
    EXPECT_FALSE(controller().validateMenuItem(*remove)); // nothing selected

    list.tableView()->selectAll();
    ASSERT_TRUE(controller().validateMenuItem(*copy));
    ASSERT_TRUE(controller().validateMenuItem(*remove));
    // Through their keys, which follow the selection.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return copy->isEnabled() && remove->isEnabled(); }));
    copy->trigger();
    EXPECT_EQ(pasteboard.items().value(0).string(ActionsTest::text), std::optional(QStringLiteral("snippet text")));
    remove->trigger();
    EXPECT_TRUE(snippets().isEmpty());
}

TEST_F(MainWindowControllerTest, TheToolbarsOpenWithMenuShowsTheSelectionsApplicationsOnceFound)
{
    DesktopApplication editor;
    editor.desktopId = QStringLiteral("editor.desktop");
    editor.name = QStringLiteral("Editor");
    addFileOpenedWith(*db, QStringLiteral("a.txt"), { editor });
    controller().show();
    controller().toolbar()->setItemShown(ToolbarItem::OpenWith, true);
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 1));
    list.tableView()->selectAll();
    QAction* openWith = controller().toolbar()->itemAction(ToolbarItem::OpenWith);
    ASSERT_TRUE(openWith && openWith->menu());

    desktop.holdLookUps();
    emit openWith->menu()->aboutToShow();
    EXPECT_EQ(openWith->menu()->actions().value(0)->text(), QStringLiteral("Loading…"));
    desktop.releaseLookUps();
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return openWith->menu()->actions().value(0)->text() == QStringLiteral("Editor"); }));

    // Over the snippets there is nothing to open.
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    emit openWith->menu()->aboutToShow();
    EXPECT_EQ(openWith->menu()->actions().value(0)->text(), QStringLiteral("Nothing Available"));
    EXPECT_EQ(desktop.lookUpsOnMainThread(), 0);
}

TEST_F(MainWindowControllerTest, ToolbarCopyOnSnippetListsAndFoldersIsDisabled)
{
    const Folder work = addFolder(QStringLiteral("Work"), 0);
    controller();
    for (const QString& list :
        { QStringLiteral("Snippets"), QStringLiteral("Unsorted"), UUIDText::uppercase(work.id) }) {
        Shared<QString>(selectedListKey).set(list);
        EXPECT_FALSE(controller().validateToolbarItem(ToolbarItem::Copy)) << list.toStdString();
        EXPECT_TRUE(controller().validateToolbarItem(ToolbarItem::New));
    }
}

TEST_F(MainWindowControllerTest, ToolbarShowsTheSavedArrangementAndCustomisationKeepsIt)
{
    controller();
    MainToolbar& toolbar = *controller().toolbar();
    for (const ToolbarItem item : { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::CopyAsPlainText,
             ToolbarItem::Open, ToolbarItem::ShowInFinder, ToolbarItem::Edit, ToolbarItem::Search }) {
        EXPECT_TRUE(toolbar.itemAction(item)) << rawValue(item).toStdString();
    }
    for (const ToolbarItem item : { ToolbarItem::OpenWith, ToolbarItem::QuickLook, ToolbarItem::Share }) {
        EXPECT_FALSE(toolbar.itemAction(item)) << rawValue(item).toStdString();
    }

    toolbar.setItemShown(ToolbarItem::Share, true);
    toolbar.setItemShown(ToolbarItem::Copy, false);
    EXPECT_TRUE(toolbar.itemAction(ToolbarItem::Share));
    EXPECT_FALSE(toolbar.itemAction(ToolbarItem::Copy));
    const auto saved = Shared<std::optional<QString>>(mainToolbarItemsKey).get();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->contains(QStringLiteral("share")));
    EXPECT_TRUE(saved->contains(QStringLiteral("share,search"))); // the field stays after the items

    // An identifier nothing knows shows no item; the others stay.
    Shared<std::optional<QString>>(mainToolbarItemsKey).set(QStringLiteral("copy,teleport,quickLook"));
    EXPECT_EQ(MainToolbar::savedItemIdentifiers(), QStringList({ "copy", "quickLook" }));
    EXPECT_TRUE(toolbar.itemAction(ToolbarItem::QuickLook));
    EXPECT_FALSE(toolbar.itemAction(ToolbarItem::Search));

    toolbar.restoreDefaultItems();
    EXPECT_EQ(MainToolbar::savedItemIdentifiers(), MainToolbar::defaultItemIdentifiers());
}

TEST_F(MainWindowControllerTest, TypingInTheSearchFieldSearchesAfterAPause)
{
    addTexts(3, QStringLiteral("apple "));
    addTexts(2, QStringLiteral("pear "));
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 5));
    controller().searchField()->setText(QStringLiteral("pear"));
    EXPECT_TRUE(waitForRows(list, 2));
    EXPECT_EQ(Shared<QString>(mainWindowSearchQueryKey).get(), QStringLiteral("pear"));
}

TEST_F(MainWindowControllerTest, NewSnippetGoesIntoTheSelectedFolderElseIntoNone)
{
    const Folder work = addFolder(QStringLiteral("Work"), 0);
    controller().show();
    struct Case {
        QString selectedList;
        std::optional<QUuid> folder;
        QString listAfter;
    };
    const Case cases[] = {
        { UUIDText::uppercase(work.id), work.id, UUIDText::uppercase(work.id) },
        { UUIDText::lowercase(work.id), work.id, UUIDText::uppercase(work.id) },
        { QStringLiteral("Unsorted"), std::nullopt, QStringLiteral("Snippets") },
        { QStringLiteral("Image"), std::nullopt, QStringLiteral("Snippets") },
        { UUIDText::uppercase(QUuid::createUuid()), std::nullopt, QStringLiteral("Snippets") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedList.toStdString());
        Shared<QString>(selectedListKey).set(c.selectedList);
        const QList<Snippet> before = snippets();
        controller().newSnippet();
        const std::optional<Snippet> snippet = addedSnippet(before);
        ASSERT_TRUE(snippet);
        EXPECT_EQ(snippet->folderID, c.folder);
        EXPECT_TRUE(snippet->title.isEmpty());
        // The list the window switched to selects the new snippet once it has loaded, also when it showed already.
        EXPECT_TRUE(waitUntilSelected(snippet->id));
        EXPECT_EQ(Shared<QString>(selectedListKey).get(), c.listAfter);
    }
}

TEST_F(MainWindowControllerTest, NewFolderSheetCreatesAFolderAfterTheOthers)
{
    addFolder(QStringLiteral("First"), 4);
    controller().show();
    controller().newFolder();
    FolderWindowController* sheet = controller().folderWindowController();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->formActions()->defaultButton()->isEnabled());
    sheet->titleField()->setText(QStringLiteral("  Second  "));
    ASSERT_TRUE(sheet->formActions()->defaultButton()->isEnabled());
    sheet->formActions()->defaultButton()->click();
    const QList<Folder> folders = db->read([](Database& database) {
        return fetchAll<Folder>(database, Request(Folder::table()).order({ folderOrdering() }));
    });
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[1].title, QStringLiteral("  Second  ")); // stored as typed
    EXPECT_EQ(folders[1].index, 5);
}

TEST_F(MainWindowControllerTest, EditOpensTheEditorOfTheHistorysKindAsASheet)
{
    struct Case {
        ContentType type;
        const char* editor; // the sheet's object name; none: no editor
    };
    const Case cases[] = {
        { ContentType::PlainText, "TextEditorWindowController" },
        { ContentType::URL, "TextEditorWindowController" },
        { ContentType::Color, "TextEditorWindowController" },
        { ContentType::RTF, "RichTextEditorWindowController" },
        { ContentType::Image, nullptr },
        { ContentType::File, nullptr },
        { ContentType::Data, nullptr },
    };
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        delete controller().editorSheet();
        db->write([](Database& database) { database.execute(QStringLiteral("DELETE FROM histories")); });
        ASSERT_TRUE(waitForRows(list, 0));
        ActionsTest::insertHistory(*db, c.type, QStringLiteral("#ff0000"), { { ActionsTest::text, "#ff0000" } });
        ASSERT_TRUE(waitForRows(list, 1));
        list.tableView()->setCurrentIndex(list.model()->index(0));
        list.perform(HistoryVerb::Edit);
        EditorSheet* sheet = controller().editorSheet();
        if (!c.editor) {
            EXPECT_FALSE(sheet);
            continue;
        }
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->objectName(), QString::fromLatin1(c.editor));
        EXPECT_EQ(sheet->parentWidget(), controller().window());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->history().title, QStringLiteral("#ff0000"));
    }
}

// A save replaces the history by a new one: the list selects the new one where the edited one was, so that
// the keys go on acting on it.
TEST_F(MainWindowControllerTest, SavingAnEditSelectsTheNewHistoryInTheEditedOnesPlace)
{
    addTexts(3);
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 3));
    list.tableView()->setCurrentIndex(list.model()->index(1));
    const QUuid edited = list.model()->idAt(1);
    list.perform(HistoryVerb::Edit);
    auto* sheet = qobject_cast<TextEditorWindowController*>(controller().editorSheet());
    ASSERT_TRUE(sheet);
    sheet->plainTextView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(sheet->plainTextView(), QStringLiteral("!"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);

    // The list may show the change before the editor's write tells it which history replaced the edited one.
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return list.model()->rowOf(edited) < 0 && list.model()->rowCount() == 3; }));
    TestSupport::waitUntil([&] { return !selectedRows(*list.tableView()).isEmpty(); });
    EXPECT_EQ(selectedRows(*list.tableView()), QList<int>{ 1 });
    EXPECT_EQ(list.tableView()->currentIndex().row(), 1);
    const std::optional<History> replacement
        = db->read([&](Database& d) { return fetchHistory(d, list.model()->idAt(1)); });
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->title, QStringLiteral("h1!"));
}

// The editor saves on a worker and tells the list when the write has ended; the list may have shown the change
// already by then, and still selects the new history.
TEST_F(MainWindowControllerTest, AnEditsReplacementShownBeforeTheListIsToldIsSelectedToo)
{
    addTexts(3);
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 3));
    list.tableView()->setCurrentIndex(list.model()->index(1));
    const std::optional<History> edited = db->read([&](Database& d) { return fetchHistory(d, list.model()->idAt(1)); });
    ASSERT_TRUE(edited);
    const std::optional<History> saved = replaceHistoryContent(
        HistoryEditStore{ *db, *assets, FaviconFiles::shared() }, *edited, plainTextEdit(QStringLiteral("h1!")));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.model()->rowOf(saved->id) == 1; }));

    list.historyReplaced(edited->id, saved->id);
    EXPECT_EQ(selectedRows(*list.tableView()), QList<int>{ 1 });
    EXPECT_EQ(list.tableView()->currentIndex().row(), 1);
}

// With a search in the field the edited history leaves the list in one listing and its replacement comes in with
// the next, once the search's matches have been read again: the replacement is selected, in view, and no other
// history in the meantime, so that the next key acts on the edited history.
TEST_F(MainWindowControllerTest, AnEditSavedDuringASearchLeavesTheEditedHistorySelected)
{
    addTexts(40);
    HistoryListViewController& list = showSearchingForH1();
    ASSERT_EQ(list.model()->rowCount(), 11); // h1 and h10 to h19
    HistoryTableView& table = *list.tableView();
    const int editedRow = 7;
    const QUuid edited = list.model()->idAt(editedRow);
    table.scrollTo(list.model()->index(editedRow));
    QTest::mouseClick(
        table.viewport(), Qt::LeftButton, Qt::NoModifier, table.visualRect(list.model()->index(editedRow)).center());
    ASSERT_EQ(selectedRows(table), QList<int>{ editedRow });
    const std::optional<History> before = db->read([&](Database& d) { return fetchHistory(d, edited); });
    ASSERT_TRUE(before);

    list.perform(HistoryVerb::Edit);
    auto* sheet = qobject_cast<TextEditorWindowController*>(controller().editorSheet());
    ASSERT_TRUE(sheet);
    sheet->plainTextView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(sheet->plainTextView(), QStringLiteral("!"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);

    const auto replacementRow = [&] {
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const std::optional<History> history
                = db->read([&](Database& d) { return fetchHistory(d, list.model()->idAt(row)); });
            if (history && history->title == before->title + QStringLiteral("!")) {
                return row;
            }
        }
        return -1;
    };
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return list.model()->rowOf(edited) < 0 && list.model()->rowCount() == 11 && replacementRow() >= 0; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return selectedRows(table) == QList<int>{ replacementRow() }; }))
        << "selected: " << (selectedRows(table).isEmpty() ? -1 : selectedRows(table).first()) << ", the edited one at "
        << replacementRow();
    EXPECT_EQ(table.currentIndex().row(), replacementRow());
    EXPECT_TRUE(table.viewport()->rect().intersects(table.visualRect(list.model()->index(replacementRow()))));
}

// Until the replacement of an edit saved during a search is listed, nothing is selected; a row the user picks
// meanwhile is the selection, and the replacement, when it comes, does not take it away.
TEST_F(MainWindowControllerTest, ARowPickedWhileAnEditSavedDuringASearchComesBackStaysSelected)
{
    QSet<QUuid> stored;
    for (const History& history : addTexts(40)) {
        stored.insert(history.id);
    }
    HistoryListViewController& list = showSearchingForH1();
    ASSERT_EQ(list.model()->rowCount(), 11); // h1 and h10 to h19
    HistoryTableView& table = *list.tableView();
    const auto clickRow = [&](const QUuid& id) {
        const QModelIndex row = list.model()->index(list.model()->rowOf(id));
        table.scrollTo(row);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, table.visualRect(row).center());
    };
    const QUuid edited = list.model()->idAt(7);
    const QUuid picked = list.model()->idAt(2);
    clickRow(edited);
    ASSERT_EQ(selectedRows(table), QList<int>{ 7 });
    QAction* edit = menuItem(QStringLiteral("edit"));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->isEnabled(); }));
    TestSupport::typeCombination(&table, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return controller().editorSheet() && controller().editorSheet()->isVisible(); }));
    auto* sheet = qobject_cast<TextEditorWindowController*>(controller().editorSheet());
    ASSERT_TRUE(sheet);
    sheet->plainTextView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(sheet->plainTextView(), QStringLiteral("!"));

    const auto replacementRow = [&] {
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            if (!stored.contains(list.model()->idAt(row))) {
                return row;
            }
        }
        return -1;
    };
    // The user's click comes right after the listing that took the edited history away, before any other.
    bool clicked = false;
    bool replacementListedAtTheClick = false;
    const QMetaObject::Connection listing
        = QObject::connect(&list, &HistoryListViewController::itemCountChanged, &table, [&] {
              if (clicked || list.model()->rowOf(edited) >= 0) {
                  return;
              }
              clicked = true;
              QMetaObject::invokeMethod(
                  &table,
                  [&] {
                      replacementListedAtTheClick = replacementRow() >= 0;
                      clickRow(picked);
                  },
                  Qt::QueuedConnection);
          });
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return clicked && replacementRow() >= 0; }));
    QObject::disconnect(listing);
    ASSERT_FALSE(replacementListedAtTheClick) << "the search listed the replacement with the edited history's leaving";

    EXPECT_EQ(selectedRows(table), QList<int>{ list.model()->rowOf(picked) })
        << "the replacement is at " << replacementRow();
    EXPECT_EQ(table.currentIndex().row(), list.model()->rowOf(picked));
}

TEST_F(MainWindowControllerTest, PasteGoesToTheWindowUsedBeforeTheMainWindowAndCopyAsPlainTextNeverPastes)
{
    const QList<History> histories = addTexts(2);
    workspace.setActiveWindow(4242);
    controller().show();
    EXPECT_EQ(controller().pasteTarget(), std::optional<WindowID>(4242));
    workspace.setActiveWindow(WindowID(controller().window()->winId())); // the main window is active now
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 2));
    list.tableView()->setCurrentIndex(list.model()->index(1));

    list.perform(HistoryVerb::CopyAsPlainText);
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_TRUE(poster.posted().empty());

    list.perform(HistoryVerb::Paste);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !poster.posted().empty(); }));
    EXPECT_EQ(workspace.activationRequests(), QList<WindowID>{ 4242 });
    EXPECT_EQ(pasteboard.writes().size(), 2);
    EXPECT_EQ(pasteboard.writes().last().first().string(ActionsTest::text), QStringLiteral("h1"));
}

// The user leaves the main window for another program's window and comes back to it by the window manager
// (a click, the switcher), not through the program: Paste goes to the window just left, not to the one the
// main window was first shown over.
TEST_F(MainWindowControllerTest, PasteGoesToTheOtherWindowActiveJustBeforeTheMainWindowWasActivatedAnyWay)
{
    addTexts(1);
    workspace.setActiveWindow(4242);
    controller().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller().mainWindow()));
    const auto mainWindow = WindowID(controller().window()->winId());
    workspace.setActiveWindow(mainWindow);

    QWidget elsewhere; // stands in for the other program's window, which takes the focus from the main window
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    workspace.setActiveWindow(5151);
    controller().mainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller().mainWindow()));
    workspace.setActiveWindow(mainWindow);
    EXPECT_EQ(controller().pasteTarget(), std::optional<WindowID>(5151));

    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 1));
    list.tableView()->setCurrentIndex(list.model()->index(0));
    list.perform(HistoryVerb::Paste);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !poster.posted().empty(); }));
    EXPECT_EQ(workspace.activationRequests(), QList<WindowID>{ 5151 });
}

// Out to another window and back while the main thread was busy: Qt handles the focus leaving and coming back
// together and tells of no activation. The window manager's report that the main window is active takes the target.
TEST_F(MainWindowControllerTest, TheWindowManagerReportingTheMainWindowActiveTakesTheTargetWithoutQtActivatingIt)
{
    workspace.setActiveWindow(4242);
    controller().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller().mainWindow()));
    const auto mainWindow = WindowID(controller().window()->winId());
    workspace.setActiveWindow(mainWindow);

    workspace.setActiveWindow(5151);
    EXPECT_EQ(controller().pasteTarget(), std::optional<WindowID>(4242)); // the user is still away
    workspace.setActiveWindow(mainWindow);
    EXPECT_EQ(controller().pasteTarget(), std::optional<WindowID>(5151));
}

// Paste over asset files whose reads can be held.
class MainWindowPasteTest : public MainWindowControllerTest {
protected:
    // Shows the window in front of window 4242, the paste's target, and gives its list once it holds `rows`.
    HistoryListViewController& showOverTargetWithRows(int rows)
    {
        workspace.setActiveWindow(4242);
        controller().show();
        workspace.setActiveWindow(WindowID(controller().window()->winId()));
        HistoryListViewController& list = *controller().historyListViewController();
        EXPECT_TRUE(waitForRows(list, rows));
        return list;
    }

    ActionsTest::GatedPersistence gated; // outlives the window, torn down first
};

TEST_F(MainWindowPasteTest, PasteReadsTheImageOnAWorkerAndHandsThePasterAWriteBackThatWritesIt)
{
    assets = &gated;
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    add(ContentType::Image, "", { { ActionsTest::png, pngData, 0, true } });
    HistoryListViewController& list = showOverTargetWithRows(1);
    ASSERT_TRUE(waitForContent(list, 0));
    list.tableView()->setCurrentIndex(list.model()->index(0));

    gated.shut();
    list.perform(HistoryVerb::Paste);
    ASSERT_TRUE(gated.waitForRead());
    // The interface thread went on while the file is read: nothing is written or pasted yet.
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(workspace.activationRequests().isEmpty());
    gated.open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !poster.posted().empty(); }));
    EXPECT_EQ(workspace.activationRequests(), QList<WindowID>{ 4242 });
    ASSERT_EQ(pasteboard.writes().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().data(ActionsTest::png), std::optional(pngData));
    EXPECT_FALSE(gated.readOnMainThread());
}

TEST_F(MainWindowPasteTest, APasteWhoseReadEndsAfterALaterCopyWasAskedForIsDropped)
{
    assets = &gated;
    const History image = add(ContentType::Image, "", { { ActionsTest::png, ImageFixtures::pngBytes(8, 8), 0, true } });
    const History words = add(ContentType::PlainText, "words", { { ActionsTest::text, "words" } });
    HistoryListViewController& list = showOverTargetWithRows(2);
    ASSERT_TRUE(waitForContent(list, 0));
    ASSERT_TRUE(waitForContent(list, 1));

    list.tableView()->setCurrentIndex(list.model()->indexOf(image.id));
    gated.shut();
    list.perform(HistoryVerb::Paste); // its file's read is held
    ASSERT_TRUE(gated.waitForRead());
    list.tableView()->setCurrentIndex(list.model()->indexOf(words.id));
    list.perform(HistoryVerb::Copy);
    ASSERT_TRUE(waitForWrites(1));
    gated.open();
    finishBackgroundWork();
    EXPECT_TRUE(poster.posted().empty());
    EXPECT_TRUE(workspace.activationRequests().isEmpty());
    ASSERT_EQ(pasteboard.writes().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().string(ActionsTest::text), QStringLiteral("words"));
}

TEST_F(MainWindowControllerTest, WithoutAnEarlierWindowThereIsNoPaste)
{
    addTexts(1);
    controller().show();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 1));
    list.tableView()->selectAll();
    QAction* paste = menuItem(QStringLiteral("paste"));
    ASSERT_TRUE(paste);
    EXPECT_FALSE(controller().validateMenuItem(*paste));
}

} // namespace

TEST_F(MainWindowControllerTest, TheApplicationsItemsArePlacedAsTheyAreAndKeepTheirState)
{
    QAction settings(QStringLiteral("Settings…"));
    QAction updates(QStringLiteral("Check for Updates…"));
    QAction website(QStringLiteral("Website"));
    QAction mastodon(QStringLiteral("Mastodon"));
    mastodon.setVisible(false); // its address is not set
    MainWindowServices services = mainWindowServices();
    services.applicationItems
        = { .settings = &settings, .checkForUpdates = &updates, .makerLinks = { &website, &mastodon } };
    WindowController controller(services);

    const QList<QMenu*> menus = controller.mainMenu().menus();
    const auto menuTitled = [&](const QString& title) -> QMenu* {
        for (QMenu* menu : menus) {
            if (menu->title().remove(u'&') == title) {
                return menu;
            }
        }
        return nullptr;
    };
    QMenu* file = menuTitled(QStringLiteral("File"));
    QMenu* help = menuTitled(QStringLiteral("Help"));
    ASSERT_TRUE(file && help);
    EXPECT_TRUE(file->actions().contains(&settings));
    EXPECT_EQ(settings.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QList<QAction*> helpItems;
    for (QAction* action : help->actions()) {
        if (!action->isSeparator()) {
            helpItems.append(action);
        }
    }
    EXPECT_EQ(helpItems, QList<QAction*>({ &updates, &website, &mastodon }));

    // Showing the menus validates their items: the application's keep what the application set.
    emit help->aboutToShow();
    emit file->aboutToShow();
    EXPECT_TRUE(updates.isEnabled() && website.isEnabled() && settings.isEnabled());
    EXPECT_TRUE(website.isVisible());
    EXPECT_FALSE(mastodon.isVisible());
    mastodon.setVisible(true);
    emit help->aboutToShow();
    EXPECT_TRUE(mastodon.isVisible());
}

namespace {

// MARK: The keyboard

class MainWindowKeysTest : public MainWindowControllerTest {
protected:
    HistoryListViewController& shownList(int rows)
    {
        controller().show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(controller().mainWindow()));
        HistoryListViewController& list = *controller().historyListViewController();
        EXPECT_TRUE(waitForRows(list, rows));
        return list;
    }

    QList<int> selected() { return selectedRows(*controller().historyListViewController()->tableView()); }

    QString lastCopy()
    {
        return pasteboard.writes().isEmpty()
            ? QString()
            : pasteboard.writes().last().first().string(ActionsTest::text).value_or(QString());
    }

    // Histories "apple 0" to "apple 2" and "pear 0" in the window shown, "apple" typed into its search field.
    QLineEdit& searchForApples()
    {
        addTexts(3, QStringLiteral("apple "));
        addTexts(1, QStringLiteral("pear "));
        shownList(4);
        QLineEdit& field = *controller().searchField();
        field.setFocus();
        QTest::keyClicks(&field, QStringLiteral("apple"));
        return field;
    }

    // Ctrl+N pressed on the widget: one snippet more, selected, and the typing goes into its title. The new
    // snippet's id; none when not exactly one was made.
    std::optional<QUuid> makeSnippetWithCtrlN(QWidget& focus)
    {
        const QList<Snippet> before = snippets();
        QTest::keyClick(&focus, Qt::Key_N, Qt::ControlModifier);
        const std::optional<Snippet> added = addedSnippet(before);
        if (!added) {
            ADD_FAILURE() << "Ctrl+N made no snippet";
            return std::nullopt;
        }
        EXPECT_TRUE(waitUntilSelected(added->id));
        const QLineEdit* title = controller().mainWindow()->findChild<SnippetsDetailViewController*>()->titleField();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == title; }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Memo"));
        EXPECT_EQ(title->text(), QStringLiteral("Memo"));
        return added->id;
    }

    // Waits until the last copy is this text: the list's copies are read on a worker.
    bool waitForCopy(const QString& text)
    {
        const bool copied = TestSupport::waitUntil([&] { return lastCopy() == text; });
        EXPECT_EQ(lastCopy(), text);
        return copied;
    }
};

TEST_F(MainWindowKeysTest, TheSearchFieldMovesTheListsSelectionActsOnItAndLeavesWithEscape)
{
    QLineEdit& field = searchForApples();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 3));
    EXPECT_TRUE(selected().isEmpty());

    // Down and Up move the selection; the typing stays in the field.
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(selected(), QList<int>({ 0 }));
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Down); // the last row stays
    EXPECT_EQ(selected(), QList<int>({ 2 }));
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(selected(), QList<int>({ 1 }));
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(field.text(), QStringLiteral("apple"));

    // Return acts as it does in the list: a text is copied.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(waitForCopy(QStringLiteral("apple 1")));

    // Escape empties the field; a second Escape gives the focus to the list, which keeps its selection.
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(field.hasFocus());
    ASSERT_TRUE(waitForRows(list, 4));
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_TRUE(list.tableView()->hasFocus());
    ASSERT_EQ(selected().size(), 1);
    EXPECT_EQ(list.model()->idAt(selected().first()), list.model()->idAt(list.tableView()->currentIndex().row()));
    // The copy moved "apple 1" to the top; the list's own keys go on from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitForCopy(QStringLiteral("apple 0")));
}

// The window's row keys act on the selected row from the search field, which binds some of them itself (Ctrl+C;
// Ctrl+Y or Ctrl+E by the key scheme); the typing and the field's text stay as they were.
TEST_F(MainWindowKeysTest, TheRowKeysActOnTheSelectedRowFromTheSearchField)
{
    QLineEdit& field = searchForApples();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 3));
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Down);
    ASSERT_EQ(selected(), QList<int>({ 1 }));
    const QString row = QStringLiteral("apple 1");
    const QUuid rowID = list.model()->idAt(1); // copied, its history moves to the top
    qsizetype writesBefore = 0;
    const auto copied = [&] { return pasteboard.writes().size() > writesBefore && lastCopy() == row; };

    struct Case {
        const char* item; // the menu item's identifier
        QKeyCombination key;
        std::function<bool()> done;
        std::function<void()> undo = {};
    };
    const Case cases[] = {
        { "copy", Qt::CTRL | Qt::Key_C, copied },
        { "copyAsPlainText", Qt::CTRL | Qt::SHIFT | Qt::Key_C, copied },
        { "edit", Qt::CTRL | Qt::Key_E,
            [&] {
                const EditorSheet* sheet = controller().editorSheet();
                return sheet && sheet->isVisible() && sheet->history().title == row;
            },
            [&] { delete controller().editorSheet(); } },
        { "quickLook", Qt::CTRL | Qt::Key_Y,
            [&] { return list.preview().isShown() && list.model()->idAt(list.preview().shownRow()) == rowID; },
            [&] { list.preview().dismiss(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = menuItem(QString::fromLatin1(c.item));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->shortcut(), QKeySequence(c.key));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return item->isEnabled(); }));
        writesBefore = pasteboard.writes().size();
        field.setFocus();
        field.setCursorPosition(2);
        QTest::keyClick(&field, c.key.key(), c.key.keyboardModifiers());
        EXPECT_TRUE(TestSupport::waitUntil(c.done));
        EXPECT_EQ(field.text(), QStringLiteral("apple"));
        EXPECT_EQ(field.cursorPosition(), 2);
        if (c.undo) {
            c.undo();
        }
    }
}

// Ctrl+C in the search field copies the field's selected text while it has some, the selected row otherwise. Its
// editing keys stay its own: Delete and Backspace never delete a history, Ctrl+A selects the text, not the rows.
TEST_F(MainWindowKeysTest, TheSearchFieldKeepsItsSelectionsCopyAndItsEditingKeys)
{
    QLineEdit& field = searchForApples();
    HistoryListViewController& list = *controller().historyListViewController();
    ASSERT_TRUE(waitForRows(list, 3));
    QTest::keyClick(&field, Qt::Key_Down);
    ASSERT_EQ(selected(), QList<int>({ 0 }));
    QAction* copy = menuItem(QStringLiteral("copy"));
    QAction* remove = menuItem(QStringLiteral("delete"));
    ASSERT_TRUE(copy && remove);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return copy->isEnabled() && remove->isEnabled(); }));

    field.setSelection(1, 3);
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ppl"));
    field.deselect();
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitForCopy(QStringLiteral("apple 0")));
    EXPECT_EQ(pasteboard.writes().size(), 1) << "the field's own copy is not the row's";

    struct Step {
        QKeyCombination key;
        QString text; // the field's text after the key
        int cursor;
    };
    const Step steps[] = {
        { Qt::Key_Home, QStringLiteral("apple"), 0 },
        { Qt::Key_Delete, QStringLiteral("pple"), 0 },
        { Qt::Key_End, QStringLiteral("pple"), 4 },
        { Qt::Key_Backspace, QStringLiteral("ppl"), 3 },
        { Qt::CTRL | Qt::Key_A, QStringLiteral("ppl"), 3 },
        { Qt::CTRL | Qt::Key_X, QString(), 0 },
        { Qt::CTRL | Qt::Key_V, QStringLiteral("ppl"), 3 },
        { Qt::CTRL | Qt::Key_Z, QString(), 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        ASSERT_TRUE(remove->isEnabled());
        QTest::keyClick(&field, step.key.key(), step.key.keyboardModifiers());
        EXPECT_EQ(field.text(), step.text);
        EXPECT_EQ(field.cursorPosition(), step.cursor);
        if (step.key == (Qt::CTRL | Qt::Key_A)) {
            EXPECT_EQ(field.selectedText(), QStringLiteral("ppl"));
            EXPECT_EQ(selected(), QList<int>({ 0 }));
        }
    }
    finishBackgroundWork();
    EXPECT_EQ(db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())).size(); }), 4);
    EXPECT_EQ(pasteboard.writes().size(), 1);
}

TEST_F(MainWindowKeysTest, AListReachedFromTheKeyboardSelectsItsCurrentRowAndShowsTheFocus)
{
    addTexts(3);
    HistoryListViewController& list = shownList(3);
    HistoryTableView& table = *list.tableView();
    const QPoint edge(0, table.viewport()->height() / 2);
    const QColor accent = namedColor(NamedColor::Accent, table.palette());
    controller().searchField()->setFocus();
    EXPECT_NE(table.viewport()->grab().toImage().pixelColor(edge), accent);

    // No current row: the first is selected.
    table.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(selected(), QList<int>({ 0 }));
    EXPECT_EQ(table.viewport()->grab().toImage().pixelColor(edge), accent);

    // A current row without selection (after Ctrl+click took it away) becomes the selection.
    controller().searchField()->setFocus();
    table.selectionModel()->setCurrentIndex(list.model()->index(2), QItemSelectionModel::Clear);
    ASSERT_TRUE(selected().isEmpty());
    table.setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(selected(), QList<int>({ 2 }));

    // Keys act at once: Return copies the selected row.
    QTest::keyClick(&table, Qt::Key_Return);
    EXPECT_TRUE(waitForCopy(QStringLiteral("h2")));
}

TEST_F(MainWindowKeysTest, TabGoesRoundTheSearchFieldTheListAndTheSidebar)
{
    addTexts(1);
    shownList(1);
    QWidget* table = controller().historyListViewController()->tableView();
    QWidget* outline = controller().sidebar()->outlineView();
    controller().searchField()->setFocus();
    QSet<QWidget*> reached;
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached.contains(table));
    EXPECT_TRUE(reached.contains(outline));
    EXPECT_TRUE(reached.contains(controller().searchField()));

    // In the sidebar, the arrows choose the list.
    outline->setFocus(Qt::TabFocusReason);
    const QString before = Shared<QString>(selectedListKey).get();
    QTest::keyClick(outline, Qt::Key_Down);
    EXPECT_NE(Shared<QString>(selectedListKey).get(), before);
}

// Deleting selects the row that takes the deleted one's place, so each repeat of a held Delete would delete the next
// row. Held, it deletes one selection in either list, also with the focus in the sidebar.
TEST_F(MainWindowKeysTest, AHeldDeleteDeletesOneSelection)
{
    addTexts(10);
    addSnippets(4);
    HistoryListViewController& histories = shownList(10);
    SnippetListViewController& snippetList = *controller().tabViewController()->snippetListViewController();
    QAction* remove = menuItem(QStringLiteral("delete"));
    ASSERT_NE(remove, nullptr);
    // Holds Delete on the widget; each press is given the time its delete takes to reach the list.
    const auto holdDelete = [&](QWidget& target, const std::function<qsizetype()>& rows) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return remove->isEnabled(); }));
        const qsizetype before = rows();
        TestSupport::holdKey(target, Qt::Key_Delete, 3, [&] {
            const qsizetype now = rows();
            TestSupport::waitUntil([&] { return rows() != now; }, 300ms);
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return rows() == before - 1; }));
        TestSupport::spin(100ms);
        EXPECT_EQ(rows(), before - 1);
    };
    const auto historyRows = [&] { return qsizetype(histories.itemCount()); };

    HistoryTableView& table = *histories.tableView();
    table.setFocus();
    table.selectOnly(histories.model()->index(1));
    holdDelete(table, historyRows);

    // The window's Delete acts on the list's selection wherever the focus is.
    table.selectOnly(histories.model()->index(1));
    controller().sidebar()->outlineView()->setFocus();
    holdDelete(*controller().sidebar()->outlineView(), historyRows);

    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return snippetList.model()->rowCount() == 4; }));
    snippetList.tableView()->setFocus();
    snippetList.tableView()->selectOnly(snippetList.model()->index(0));
    holdDelete(*snippetList.tableView(), [&] { return snippets().size(); });
}

// Ctrl+N is New Snippet wherever the focus is in the window, in the lists too, where Up and Down move the selection:
// the new snippet is selected in the list shown and the typing goes into its title.
TEST_F(MainWindowKeysTest, CtrlNMakesASnippetWhereverTheFocusIsAndUpAndDownMove)
{
    addTexts(3);
    addSnippets(3);
    HistoryListViewController& histories = shownList(3);
    SnippetListViewController& snippetList = *controller().tabViewController()->snippetListViewController();
    const auto rowsOf = [](QAbstractItemView& table) {
        QStringList rows;
        for (const int row : selectedRows(table)) {
            rows.append(QString::number(row));
        }
        return rows.join(QLatin1Char(','));
    };
    const auto historyRows = [&] { return rowsOf(*histories.tableView()); };
    struct Case {
        const char* place;
        QString list; // shown while the focus is there
        QWidget* focus;
        std::function<QString()> position; // what Up and Down move
    };
    const Case cases[] = {
        { "history list", QStringLiteral("History"), histories.tableView(), historyRows },
        { "search field", QStringLiteral("History"), controller().searchField(), historyRows },
        { "sidebar", QStringLiteral("PlainText"), controller().sidebar()->outlineView(),
            [] { return Shared<QString>(selectedListKey).get(); } },
        { "snippet list", QStringLiteral("Snippets"), snippetList.tableView(),
            [&] { return rowsOf(*snippetList.tableView()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        controller().goTo(c.list);
        const QList<Snippet> before = snippets();
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return c.list == u"Snippets" ? snippetList.model()->rowCount() == before.size()
                                         : histories.itemCount() == 3;
        }));
        c.focus->setFocus(Qt::TabFocusReason);
        if (c.focus == snippetList.tableView()) {
            snippetList.tableView()->selectOnly(snippetList.model()->index(0));
        }
        QTest::keyClick(c.focus, Qt::Key_Down);
        const QString start = c.position();
        QTest::keyClick(c.focus, Qt::Key_Down);
        EXPECT_NE(c.position(), start);
        QTest::keyClick(c.focus, Qt::Key_Up);
        EXPECT_EQ(c.position(), start);
        ASSERT_TRUE(c.focus->hasFocus());

        EXPECT_TRUE(makeSnippetWithCtrlN(*c.focus));
    }
}

// An empty new snippet matches no search: Ctrl+N during a search of the snippets, or of the histories (whose text the
// snippet list shares), empties it, and the list shows the new snippet selected, its title taking the typing.
TEST_F(MainWindowKeysTest, CtrlNDuringASearchEmptiesItAndShowsTheNewSnippet)
{
    addTexts(2, QStringLiteral("apple "));
    addSnippet(QStringLiteral("apple pie"));
    addSnippet(QStringLiteral("pear tart"));
    HistoryListViewController& histories = shownList(2);
    SnippetListViewController& snippetList = *controller().tabViewController()->snippetListViewController();
    QLineEdit& field = *controller().searchField();
    struct Case {
        const char* name;
        QString list;
        QString search;
        QWidget* focus; // where Ctrl+N is pressed
    };
    const Case cases[] = {
        { "a search of the snippets", QStringLiteral("Snippets"), QStringLiteral("pear"), &field },
        { "a search of the histories", QStringLiteral("History"), QStringLiteral("apple 1"), histories.tableView() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller().goTo(c.list);
        field.setFocus();
        QTest::keyClicks(&field, c.search);
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return Shared<QString>(mainWindowSearchQueryKey).get() == c.search; }));
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return c.list == u"Snippets" ? snippetList.model()->rowCount() == 1 : histories.itemCount() == 1; }));
        c.focus->setFocus();
        const QList<Snippet> before = snippets();

        const std::optional<QUuid> made = makeSnippetWithCtrlN(*c.focus);
        ASSERT_TRUE(made);
        EXPECT_TRUE(field.text().isEmpty());
        EXPECT_EQ(snippetList.model()->rowCount(), before.size() + 1) << "every snippet is listed again";
        const QModelIndex row = snippetList.model()->index(snippetList.model()->rowOf(*made));
        EXPECT_TRUE(snippetList.tableView()->viewport()->rect().contains(snippetList.tableView()->visualRect(row)));
        // The search typed before does not come back once the typing would have paused.
        TestSupport::spin(HistoryListViewController::searchDelay * 2);
        EXPECT_TRUE(Shared<QString>(mainWindowSearchQueryKey).get().isEmpty());
        EXPECT_EQ(snippetList.model()->rowCount(), before.size() + 1);
    }
}

// Ctrl+1 to Ctrl+8 show the history filters; Ctrl+9 shows all snippets, wherever the focus is.
TEST_F(MainWindowKeysTest, Ctrl9ShowsAllSnippets)
{
    addTexts(1);
    addSnippet(QStringLiteral("note"));
    HistoryListViewController& histories = shownList(1);
    SnippetListViewController& snippetList = *controller().tabViewController()->snippetListViewController();
    QAction* item = menuItem(MainMenu::allSnippetsList());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));

    histories.tableView()->setFocus();
    QTest::keyClick(histories.tableView(), Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Snippets"));
    EXPECT_FALSE(controller().tabViewController()->showsHistoryList());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return snippetList.model()->rowCount() == 1; }));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_8, Qt::ControlModifier);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Data"));
    controller().sidebar()->outlineView()->setFocus();
    QTest::keyClick(controller().sidebar()->outlineView(), Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Snippets"));
}

// The sidebar's highlight is the list shown. A list chosen from the keyboard whose row sits in a collapsed section
// leaves no other row highlighted, so the folder shown before is one click away again; the row is highlighted
// once its section opens.
TEST_F(MainWindowKeysTest, GoingToAListOfACollapsedSectionLeavesNoOtherRowHighlighted)
{
    Shared<bool>(isFirstLaunchKey).set(false);
    Shared<std::optional<QString>>(sidebarExpandedItemsKey).set(QStringLiteral("SnippetsSection,FolderSection"));
    const QString work = UUIDText::uppercase(addFolder(QStringLiteral("Work"), 0).id);
    shownList(0);
    SidebarModel& model = *controller().sidebar()->model();
    SidebarOutlineView& outline = *controller().sidebar()->outlineView();
    const auto rowOf = [&](const QString& identifier) { return model.indexOf(findNode(identifier, model.content())); };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowOf(work).isValid(); }));
    const auto click = [&](const QString& identifier) {
        QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, outline.visualRect(rowOf(identifier)).center());
    };
    const auto highlighted = [&] {
        QStringList rows;
        for (const QModelIndex& row : outline.selectionModel()->selectedRows()) {
            rows.append(row.data(SidebarModel::IdentifierRole).toString());
        }
        return rows;
    };
    const auto shown = [] { return Shared<QString>(selectedListKey).get(); };
    const auto goToAllHistories = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier); };

    click(work);
    ASSERT_EQ(shown(), work);
    goToAllHistories();
    EXPECT_EQ(shown(), QStringLiteral("History"));
    EXPECT_EQ(highlighted(), QStringList());

    click(work);
    EXPECT_EQ(shown(), work);
    EXPECT_EQ(highlighted(), QStringList({ work }));

    goToAllHistories();
    click(QStringLiteral("ClipboardSection"));
    ASSERT_TRUE(outline.isExpanded(rowOf(QStringLiteral("ClipboardSection"))));
    EXPECT_EQ(highlighted(), QStringList({ QStringLiteral("History") }));
    EXPECT_EQ(shown(), QStringLiteral("History"));
}

// MARK: Window and toolbar

TEST(MainWindowFrame, AFrameIsMovedAndShrunkIntoTheAvailableArea)
{
    const QRect available(0, 30, 640, 370); // 1280x800 at a scale of 2, under a panel
    struct Case {
        QRect frame;
        QRect expected;
    };
    const Case cases[] = {
        { QRect(10, 40, 300, 200), QRect(10, 40, 300, 200) }, // inside: kept
        { QRect(100, 100, 900, 600), QRect(0, 30, 640, 370) }, // the default at that scale: shrunk
        { QRect(500, 300, 300, 200), QRect(340, 200, 300, 200) }, // past the bottom right: moved back
        { QRect(-200, -50, 300, 200), QRect(0, 30, 300, 200) }, // past the top left, under the panel
        { QRect(2000, 10, 700, 100), QRect(0, 30, 640, 100) }, // on a screen that is gone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainWindowFrame::clamped(c.frame, available), c.expected) << c.frame.x() << "," << c.frame.y();
    }
}

TEST_F(MainWindowControllerTest, TheWindowOpensWhereItWasClosedInsideTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Shared<std::optional<QString>>(mainWindowFrameKey)
        .set(QStringLiteral("%1 %2 5000 4000").arg(available.right() + 900).arg(available.top()));
    controller().show();
    QMainWindow& window = *controller().mainWindow();
    EXPECT_TRUE(available.contains(QRect(window.pos(), window.size()))) << window.x() << " " << window.width();

    window.resize(560, 380);
    window.move(available.topLeft() + QPoint(20, 10));
    controller().hide();
    m_controller.reset();
    controller().show();
    EXPECT_EQ(controller().mainWindow()->size(), QSize(560, 380));
    EXPECT_EQ(controller().mainWindow()->pos(), available.topLeft() + QPoint(20, 10));
}

TEST_F(MainWindowControllerTest, TheDefaultToolbarPutsNewOverTheSidebarAndSearchAfterEdit)
{
    EXPECT_EQ(MainToolbar::defaultItemIdentifiers(),
        QStringList({ "flexibleSpace", "new", MainToolbar::sidebarTrackingSeparator, "copy", "copyAsPlainText", "open",
            "showInFinder", "edit", "search", "flexibleSpace" }));
    controller().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller().mainWindow()));
    MainToolbar& toolbar = *controller().toolbar();
    QWidget& sidebar = *controller().sidebar();
    const auto separatorOffset = [&] {
        QWidget* separator = toolbar.trackingSeparatorWidget();
        const QWidget* window = controller().mainWindow();
        return separator->mapTo(window, QPoint(separator->width() / 2, 0)).x()
            - sidebar.mapTo(window, QPoint(sidebar.width(), 0)).x();
    };
    const auto newButtonRight = [&] {
        QWidget* button = toolbar.widgetForAction(toolbar.itemAction(ToolbarItem::New));
        return button->mapTo(controller().mainWindow(), QPoint(button->width(), 0)).x();
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return std::abs(separatorOffset()) <= 2; })) << separatorOffset();
    EXPECT_LE(newButtonRight(), sidebar.mapTo(controller().mainWindow(), QPoint(sidebar.width(), 0)).x());

    // The separator follows the sidebar's edge when the user drags it.
    auto* split = qobject_cast<QSplitter*>(controller().mainWindow()->centralWidget());
    ASSERT_TRUE(split);
    split->setSizes({ sidebar.width() + 60, split->width() - sidebar.width() - 60 });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return std::abs(separatorOffset()) <= 2; })) << separatorOffset();
}

TEST_F(MainWindowControllerTest, CustomizeToolbarShowsAHiddenToolbarAndShowToolbarSaysSo)
{
    controller().show();
    QAction& showToolbar = *controller().mainMenu().showToolbarAction();
    showToolbar.trigger();
    EXPECT_FALSE(controller().toolbar()->isVisible());
    EXPECT_FALSE(showToolbar.isChecked());
    for (QMenu* menu : controller().mainMenu().menus()) {
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("Customize Toolbar"))) {
                action->trigger();
            }
        }
    }
    EXPECT_TRUE(controller().toolbar()->isVisible());
    EXPECT_TRUE(showToolbar.isChecked());
    for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

} // namespace
