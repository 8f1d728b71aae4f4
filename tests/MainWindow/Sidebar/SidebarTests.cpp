// What the sidebar's rows stand for, and the sidebar choosing the list the window shows.
#include "Store/ActionsTestSupport.h"

#include "ContextClicks.h"

#include "MainWindow/Folder/FolderWindowController.h"
#include "MainWindow/Sidebar/RowType.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "MainWindow/Sidebar/SidebarModel.h"
#include "MainWindow/Sidebar/SidebarOutlineView.h"
#include "MainWindow/Sidebar/SidebarRowDelegate.h"
#include "MainWindow/Sidebar/SidebarViewController.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/Folder/Folder.h"
#include "Store/Folder/FolderActions.h"
#include "Store/Snippet/Snippet.h"
#include "Store/Snippet/SnippetActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>

namespace {

// Base fixture: each case gets a new test database, the user folders reset and the shared values
// cleared.
class SidebarTest : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();

    // The list shown and the sections' expansion are settings: a case starts from no settings file.
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        // Without this reset, a selected list or expansion written in one case would carry into
        // the next.
        SharedValueStore::shared().reset();
    }

    // Inserts a draft with a new id and reads the folder back, so the returned Folder carries the
    // fields the database filled in.
    Folder addFolder(const QString& title)
    {
        Folder::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = title;
        db->write([&](Database& d) { insertDrafts(d, QList<Folder::Draft>{ draft }); });
        return *db->read([&](Database& d) { return fetchFolder(d, *draft.id); });
    }

    // What the window's selected list makes of the identifier, once it has resolved it.
    static std::optional<RowType> resolved(const QString& identifier, std::shared_ptr<DatabaseWriter> database)
    {
        // The key is written before SelectedList is built, so the list starts from it. Folders
        // resolve on a worker, hence the wait. The wait's result is ignored, and a timeout returns
        // nullopt, which callers assert against.
        Shared<QString>(selectedListKey).set(identifier);
        const SelectedList selected(std::move(database));
        TestSupport::waitUntil([&] { return selected.row().has_value(); });
        return selected.row();
    }
};

TEST_F(SidebarTest, IdentifiersResolveInOrderAndAnythingElseIsAllHistories)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    struct Case {
        QString identifier;
        RowType expected;
        QString title;
    };
    // An empty text, "All", "HistorySection" and an unknown UUID all fall back to all histories.
    // "ClipboardSection" names the History section itself. A folder's UUID resolves in either
    // letter case.
    const Case cases[] = {
        { QStringLiteral("History"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("RichText"), RowType::history(HistoryList::RichText), QStringLiteral("Rich Text") },
        { QStringLiteral("history"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("All"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QString(), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("ClipboardSection"), RowType::section(RowType::Kind::HistorySection),
            QStringLiteral("History") },
        { QStringLiteral("HistorySection"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("Snippets"), RowType::snippets(RowType::SnippetList::All), QStringLiteral("All") },
        { QStringLiteral("Unsorted"), RowType::snippets(RowType::SnippetList::Unsorted), QStringLiteral("Unsorted") },
        { UUIDText::uppercase(work.id), RowType::folder(work), QStringLiteral("Work") },
        { UUIDText::lowercase(work.id), RowType::folder(work), QStringLiteral("Work") },
        { UUIDText::uppercase(QUuid::createUuid()), RowType::history(HistoryList::All), QStringLiteral("All") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        const std::optional<RowType> row = resolved(c.identifier, db);
        ASSERT_TRUE(row);
        EXPECT_TRUE(*row == c.expected);
        EXPECT_EQ(row->title(), c.title);
    }
    // A folder row's identifier is its id in uppercase.
    EXPECT_EQ(RowType::folder(work).identifier(), UUIDText::uppercase(work.id));
    // fromIdentifier takes a folder as well. A known list name wins over it, while text naming no
    // list, such as "abc", gives that folder's row.
    EXPECT_TRUE(
        RowType::fromIdentifier(QStringLiteral("Snippets"), work) == RowType::snippets(RowType::SnippetList::All));
    EXPECT_TRUE(RowType::fromIdentifier(QStringLiteral("abc"), work) == RowType::folder(work));
    // Rows of different kinds compare unequal even though both are titled "All".
    EXPECT_FALSE(RowType::history(HistoryList::All) == RowType::snippets(RowType::SnippetList::All));
}

TEST_F(SidebarTest, AFolderIsTheSameRowWhateverItsTitleAndAnUnreadableOneIsAllHistories)
{
    Folder renamed = addFolder(QStringLiteral("Old"));
    // Folder rows compare by id, so renaming the Folder value leaves the rows equal.
    const RowType before = RowType::folder(renamed);
    renamed.title = QStringLiteral("New");
    EXPECT_TRUE(before == RowType::folder(renamed));

    // A database without its tables: the read fails.
    const auto unreadable
        = DatabaseQueue::openSharedMemory(QStringLiteral("empty-") + QUuid::createUuid().toString(QUuid::Id128));
    // The failed read still resolves, to all histories, instead of leaving the row unset.
    EXPECT_TRUE(resolved(UUIDText::uppercase(renamed.id), unreadable) == RowType::history(HistoryList::All));
}

// The window reads the list shown from one value: a folder resolved on a worker, followed while it is shown.
TEST_F(SidebarTest, TheSelectedListFollowsItsFolderAndKeepsTheListBeforeWhileAFolderResolves)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
    // Built while the key reads "Snippets", so its row starts as the snippets list's All.
    const SelectedList selected(db);
    int rowRuns = 0;
    QStringList titles;
    // observe reruns each closure when a value it read changes. rowRuns counts the row's changes
    // and titles records every title seen, the first included.
    const ObservationToken rowObservation = observe([&] {
        selected.row();
        ++rowRuns;
    });
    const ObservationToken titleObservation = observe([&] { titles.append(selected.title()); });

    Shared<QString>(selectedListKey).set(UUIDText::uppercase(work.id));
    EXPECT_TRUE(selected.row() == RowType::snippets(RowType::SnippetList::All)); // not read on this thread
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected.row() == RowType::folder(work); }));
    // Two runs: the first, and the switch to the folder, with no value in between.
    EXPECT_EQ(rowRuns, 2);

    // A rename changes the title only; a deletion makes the identifier name nothing, the All filter.
    db->write([&](Database& d) { renameFolder(d, work.id, QStringLiteral("Office")); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected.title() == QStringLiteral("Office"); }));
    EXPECT_EQ(rowRuns, 2);
    db->write([&](Database& d) { deleteFolder(d, work.id); });
    // The deleted folder's identifier now names nothing, so the row falls back to all histories, a
    // third run.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected.row() == RowType::history(HistoryList::All); }));
    EXPECT_EQ(rowRuns, 3);
    // The first "All" is the snippets list's title and the last is all histories'.
    EXPECT_EQ(titles,
        QStringList(
            { QStringLiteral("All"), QStringLiteral("Work"), QStringLiteral("Office"), QStringLiteral("All") }));
}

// The sidebar over a database of its own, with the snippet list's table stood in for by a plain widget.
class SidebarControllerTest : public SidebarTest {
protected:
    // snippetTable stands for the snippet list's table, the drag source the sidebar accepts.
    // otherWidget is any other source.
    QWidget snippetTable;
    QWidget otherWidget;
    // The counters record calls to the newFolder and newSnippet services. confirmations collects
    // the titles the delete confirmation was shown for, and confirm decides whether it proceeds.
    int newFolders = 0;
    int newSnippets = 0;
    QList<QString> confirmations;
    bool confirm = true;
    std::unique_ptr<SidebarViewController> sidebar;

    void SetUp() override
    {
        SidebarTest::SetUp();
        Shared<bool>(isFirstLaunchKey).set(true); // every section expanded
    }

    SidebarViewController& make()
    {
        // The confirmation callback records the folder's title and calls confirmed only while
        // confirm is true, standing for the user accepting or cancelling. Alerts are ignored.
        sidebar = std::make_unique<SidebarViewController>(SidebarServices{ .database = db,
            .newSnippet = [this] { ++newSnippets; },
            .newFolder = [this] { ++newFolders; },
            .confirmDeleteFolder =
                [this](QWidget*, const Folder& folder, std::function<void()> confirmed) {
                    confirmations.append(folder.title);
                    if (confirm) {
                        confirmed();
                    }
                },
            .alert = [](QWidget*, const QString&, const QString&) {} });
        // Registers snippetTable as the source that snippet drops must come from.
        sidebar->setSnippetDragSource(&snippetTable);
        return *sidebar;
    }

    SidebarModel& model() { return *sidebar->model(); }
    // A row's index from its identifier, such as "History", "FolderSection" or a folder's
    // uppercase UUID.
    QModelIndex row(const QString& identifier) { return model().indexOf(findNode(identifier, model().content())); }
    // The row's badge count, read through CountRole.
    qint64 count(const QString& identifier) { return row(identifier).data(SidebarModel::CountRole).toLongLong(); }
    // The identifier of the first selected row, or an empty string when nothing is selected.
    QString selected()
    {
        const QModelIndexList rows = sidebar->outlineView()->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.first().data(SidebarModel::IdentifierRole).toString();
    }
    // The Folders section's child titles in display order.
    QList<QString> folderTitles()
    {
        QList<QString> titles;
        const QModelIndex section = row(QStringLiteral("FolderSection"));
        for (int i = 0; i < model().rowCount(section); ++i) {
            titles.append(model().index(i, 0, section).data().toString());
        }
        return titles;
    }

    // Reads the snippet's folder straight from the database, matching its id in lowercase. The
    // result is dereferenced, so the snippet must exist.
    std::optional<QUuid> folderOf(const QUuid& snippet)
    {
        return db
            ->read([&](Database& d) {
                return fetchFirst<Snippet>(
                    d, Request(Snippet::table()).filter(Snippet::TableColumns::id == UUIDText::lowercase(snippet)));
            })
            ->folderID;
    }

    // A drag payload of the snippet pasteboard type, one identifier per line.
    static std::unique_ptr<QMimeData> snippetDrag(const QStringList& lines)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString(PasteboardType::snippet), lines.join(QLatin1Char('\n')).toUtf8());
        return data;
    }
};

TEST_F(SidebarControllerTest, ThreeSectionsWithLiveCountsAndFoldersByIndex)
{
    // Two histories (RTF and data), a folder whose title holds markup with two snippets, and one
    // snippet in no folder.
    ActionsTest::insertHistory(*db, ContentType::RTF, QStringLiteral("r"), {});
    ActionsTest::insertHistory(*db, ContentType::Data, QStringLiteral("d"), {});
    const Folder work = addFolder(QStringLiteral("<b>Work</b>"));
    insertBlankSnippets(*db, 2, work.id);
    insertBlankSnippets(*db, 1, std::nullopt);
    make();

    // Counts arrive asynchronously, so the first of each kind is waited for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return count(QStringLiteral("History")) == 2; }));
    const QList<QString> sections{ QStringLiteral("History"), QStringLiteral("Snippets"), QStringLiteral("Folders") };
    // Three top-level sections in this order, none of them selectable.
    ASSERT_EQ(model().rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model().index(i, 0).data().toString(), sections[i]);
        EXPECT_FALSE(model().flags(model().index(i, 0)) & Qt::ItemIsSelectable);
    }
    // The History section holds eight filter rows.
    EXPECT_EQ(model().rowCount(row(QStringLiteral("ClipboardSection"))), 8);
    // Each filter counts only its content type: the RTF and data histories give 1 each, and plain
    // text gives 0.
    EXPECT_EQ(count(QStringLiteral("RichText")), 1);
    EXPECT_EQ(count(QStringLiteral("Data")), 1);
    EXPECT_EQ(count(QStringLiteral("PlainText")), 0);
    // Snippets counts all three; Unsorted counts only the one without a folder.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return count(QStringLiteral("Snippets")) == 3; }));
    EXPECT_EQ(count(QStringLiteral("Unsorted")), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return folderTitles().size() == 1; }));
    // A folder's title is its own text, markup included.
    EXPECT_EQ(folderTitles(), QList<QString>{ QStringLiteral("<b>Work</b>") });
    EXPECT_EQ(count(UUIDText::uppercase(work.id)), 2);

    // A new copy raises All and its filter; a new folder with a lower index comes first.
    ActionsTest::insertHistory(*db, ContentType::PlainText, QStringLiteral("p"), {});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return count(QStringLiteral("History")) == 3; }));
    EXPECT_EQ(count(QStringLiteral("PlainText")), 1);
    // Folders are listed by index, so setting "Later"'s index to -1 puts it ahead of Work.
    db->write([](Database& d) {
        createFolder(d, QStringLiteral("Later"));
        d.execute(QStringLiteral(R"(UPDATE folders SET "index" = -1 WHERE title = 'Later')"));
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return folderTitles() == QList<QString>{ QStringLiteral("Later"), QStringLiteral("<b>Work</b>") };
    }));
}

TEST(SidebarRowDelegate, BadgesHideZeroAndGroupDigitsAndHeadersAreLowerThanRows)
{
    // Zero gives no badge, and larger numbers follow the locale's digit grouping, e.g. 12345.
    EXPECT_EQ(SidebarRowDelegate::countText(0), QString());
    EXPECT_EQ(SidebarRowDelegate::countText(7), QStringLiteral("7"));
    EXPECT_EQ(SidebarRowDelegate::countText(12345), QLocale().toString(12345));
    SidebarModel model;
    SidebarRowDelegate delegate;
    const QStyleOptionViewItem option;
    // index(0, 0) is the first section header, 20 high; its first child is an ordinary row, 28
    // high.
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).height(), 20);
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0, model.index(0, 0))).height(), 28);
}

TEST_F(SidebarControllerTest, SelectionWritesTheSelectedListAndFollowsIt)
{
    make();
    // With no stored selection, the History row is selected.
    EXPECT_EQ(selected(), QStringLiteral("History"));
    // Selecting a row writes its identifier to the shared key at once.
    sidebar->outlineView()->selectionModel()->select(row(QStringLiteral("Link")), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Link"));

    // Writing the key selects the matching row.
    Shared<QString>(selectedListKey).set(QStringLiteral("Unsorted"));
    EXPECT_EQ(selected(), QStringLiteral("Unsorted"));
    // A text that names no row changes nothing.
    Shared<QString>(selectedListKey).set(QStringLiteral("Nothing"));
    EXPECT_EQ(selected(), QStringLiteral("Unsorted"));

    // A row of a collapsed section is selected when the section opens.
    sidebar->outlineView()->collapse(row(QStringLiteral("ClipboardSection")));
    sidebar->outlineView()->clearSelection();
    Shared<QString>(selectedListKey).set(QStringLiteral("Image"));
    EXPECT_EQ(selected(), QString());
    sidebar->outlineView()->expand(row(QStringLiteral("ClipboardSection")));
    EXPECT_EQ(selected(), QStringLiteral("Image"));
}

TEST_F(SidebarControllerTest, TheSavedExpansionIsRestoredAfterTheFirstLaunch)
{
    // After the first launch the saved expansion applies, here only FolderSection.
    Shared<bool>(isFirstLaunchKey).set(false);
    Shared<std::optional<QString>>(sidebarExpandedItemsKey).set(QStringLiteral("FolderSection"));
    make();
    EXPECT_FALSE(sidebar->outlineView()->isExpanded(row(QStringLiteral("ClipboardSection"))));
    EXPECT_FALSE(sidebar->outlineView()->isExpanded(row(QStringLiteral("SnippetsSection"))));
    EXPECT_TRUE(sidebar->outlineView()->isExpanded(row(QStringLiteral("FolderSection"))));
    // Expanding a section rewrites the setting as a comma-joined list of the expanded sections.
    sidebar->outlineView()->expand(row(QStringLiteral("SnippetsSection")));
    EXPECT_EQ(Shared<std::optional<QString>>(sidebarExpandedItemsKey).get(),
        std::optional<QString>(QStringLiteral("SnippetsSection,FolderSection")));
}

TEST_F(SidebarControllerTest, TheSelectedFolderStaysSelectedWhenItsSnippetsChange)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    make();
    const QString id = UUIDText::uppercase(work.id);
    Shared<QString>(selectedListKey).set(id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected() == id; }));
    // New snippets refresh the folder's count, and that model update must keep the folder selected
    // and the key unchanged.
    insertBlankSnippets(*db, 2, work.id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return count(id) == 2; }));
    EXPECT_EQ(selected(), id);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), id);
}

// A list chosen by its key while its section is collapsed leaves no trace on the row chosen before: the folder row
// looks as it did before it was ever chosen, without its highlight or the focus frame of the current row.
TEST_F(SidebarControllerTest, AListInACollapsedSectionLeavesNoFrameOnTheRowChosenBefore)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    // The sidebar is shown and active so the view paints its selection and focus frame.
    make().resize(220, 400);
    sidebar->show();
    sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    QTreeView& outline = *sidebar->outlineView();
    outline.setFocus();
    const QString id = UUIDText::uppercase(work.id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return row(id).isValid(); }));
    // Grabs the viewport's pixels inside the folder row's rectangle.
    const auto folderRow = [&] { return outline.viewport()->grab(outline.visualRect(row(id))).toImage(); };
    // The row as painted before it was ever chosen.
    const QImage untouched = folderRow();

    Shared<QString>(selectedListKey).set(id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected() == id; }));
    ASSERT_TRUE(folderRow() != untouched) << "the chosen folder is highlighted";

    // With ClipboardSection collapsed, the History row is hidden, so choosing it by key clears
    // both the selection and the current index.
    outline.collapse(row(QStringLiteral("ClipboardSection")));
    Shared<QString>(selectedListKey).set(QStringLiteral("History"));
    EXPECT_EQ(selected(), QString());
    EXPECT_FALSE(outline.currentIndex().isValid());
    EXPECT_TRUE(folderRow() == untouched) << "the folder row still shows a highlight or a frame";
}

TEST_F(SidebarControllerTest, DeletingTheSelectedFolderAfterConfirmationUnsortsItsSnippetsAndSelectsAllHistories)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    insertBlankSnippets(*db, 3, work.id);
    make();
    const QString id = UUIDText::uppercase(work.id);
    Shared<QString>(selectedListKey).set(id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected() == id; }));

    // Cancelled: the confirmation is shown for the selected folder, and the folder stays in the
    // database.
    confirm = false;
    sidebar->deleteFolderConfirm();
    EXPECT_EQ(confirmations, QList<QString>{ QStringLiteral("Work") });
    EXPECT_TRUE(db->read([&](Database& d) { return fetchFolder(d, work.id); }));

    confirm = true;
    // Confirmed: the folder goes, its three snippets become unsorted while Snippets stays at 3,
    // and History becomes the selected list.
    sidebar->deleteFolderConfirm();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return folderTitles().isEmpty(); }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return count(QStringLiteral("Unsorted")) == 3; }));
    EXPECT_EQ(count(QStringLiteral("Snippets")), 3);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("History"));
    EXPECT_EQ(selected(), QStringLiteral("History"));
}

// Right-clicks as the window system delivers them: a press on the row, then its context menu event.
TEST_F(SidebarControllerTest, ARightClickOpensTheFolderMenuOnFoldersOnlyAndLeavesTheSelection)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    const Folder home = addFolder(QStringLiteral("Home"));
    make();
    sidebar->resize(240, 600);
    sidebar->show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return folderTitles().size() == 2; }));
    const QString homeList = UUIDText::uppercase(home.id);
    Shared<QString>(selectedListKey).set(homeList);
    // A press on the row's centre and then its context-menu event, as described above.
    const auto rightClickRow = [&](const QString& identifier) {
        TestSupport::rightClick(*sidebar->outlineView(), sidebar->outlineView()->visualRect(row(identifier)).center());
    };

    // No command applies: nothing opens, so nothing is left to take the next click.
    for (const QString& other : { QStringLiteral("History"), QStringLiteral("Snippets"), QStringLiteral("Unsorted"),
             QStringLiteral("ClipboardSection"), QStringLiteral("FolderSection") }) {
        SCOPED_TRACE(other.toStdString());
        rightClickRow(other);
        EXPECT_EQ(TestSupport::openMenu(), nullptr);
        EXPECT_FALSE(sidebar->contextMenu()->isVisible());
        EXPECT_EQ(selected(), homeList);
        EXPECT_EQ(Shared<QString>(selectedListKey).get(), homeList);
    }

    // On another folder: both commands, for that folder, while the window stays on the list it shows.
    rightClickRow(UUIDText::uppercase(work.id));
    QMenu* menu = TestSupport::openMenu();
    ASSERT_EQ(menu, sidebar->contextMenu());
    EXPECT_EQ(TestSupport::visibleItems(*menu),
        (QStringList{ QStringLiteral("Rename Folder…"), QStringLiteral("Delete Folder…") }));
    EXPECT_EQ(selected(), homeList);
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), homeList);
    menu->hide(); // a menu closes before its item acts
    // The rename acts on Work, the folder right-clicked, not on Home, the selected folder.
    sidebar->menuAction(SidebarAction::RenameFolder)->trigger();
    // QPointer turns null once the sheet is destroyed, which the second rename below relies on.
    QPointer<FolderWindowController> sheet = sidebar->folderWindowController();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->folder()->id, work.id);
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Work"));

    // Once that menu is gone, the commands are the selected folder's again.
    rightClickRow(UUIDText::uppercase(work.id));
    TestSupport::openMenu()->hide();
    // Lets the hidden menu's events run, so the right-clicked folder no longer applies before
    // renameFolder.
    TestSupport::spin(std::chrono::milliseconds(50));
    sidebar->renameFolder(); // a second rename replaces the sheet
    // The first sheet is gone, and the new sheet is for Home, the selected folder.
    EXPECT_FALSE(sheet);
    ASSERT_TRUE(sidebar->folderWindowController());
    EXPECT_EQ(sidebar->folderWindowController()->folder()->id, home.id);
}

TEST_F(SidebarControllerTest, AddButtonsOfTheSnippetsAndFoldersHeadersCreateItems)
{
    make();
    SidebarOutlineView& outline = *sidebar->outlineView();
    // ClipboardSection has no add button, so adding from it calls neither service. Each of the
    // other two headers calls its own service once.
    outline.addFromSection(row(QStringLiteral("ClipboardSection")));
    outline.addFromSection(row(QStringLiteral("SnippetsSection")));
    outline.addFromSection(row(QStringLiteral("FolderSection")));
    EXPECT_EQ(newSnippets, 1);
    EXPECT_EQ(newFolders, 1);
}

// A press anywhere on a section header toggles it, except on the add button the Snippets and Folders headers have
// at their right end; the History header has none, so its right end toggles it too.
TEST_F(SidebarControllerTest, APressOnAHeaderTogglesItSaveOnItsAddButton)
{
    Shared<QString>(selectedListKey).set(QStringLiteral("History"));
    make();
    sidebar->resize(240, 600);
    sidebar->show();
    SidebarOutlineView& outline = *sidebar->outlineView();
    struct Case {
        const char* section;
        bool hasAddButton;
    };
    const Case cases[] = { { "ClipboardSection", false }, { "SnippetsSection", true }, { "FolderSection", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const QString section = QString::fromLatin1(c.section);
        const QRect header = outline.visualRect(row(section));
        const QPoint addButton = SidebarRowDelegate::addButtonRect(header).center();
        // Three points per header: near the left edge, the centre, and where the add button would
        // sit. For ClipboardSection that last point is an ordinary header press.
        for (const QPoint& at : { QPoint(header.left() + 4, header.center().y()), header.center(), addButton }) {
            const bool expanded = outline.isExpanded(row(section));
            const int added = newSnippets + newFolders;
            QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, at);
            // Only a press on a real add button skips the toggle and adds one item; every other
            // press flips the section's expansion.
            const bool pressedAdd = c.hasAddButton && at == addButton;
            EXPECT_EQ(outline.isExpanded(row(section)), pressedAdd ? expanded : !expanded);
            EXPECT_EQ(newSnippets + newFolders, added + (pressedAdd ? 1 : 0));
        }
    }
    // One snippet and one folder: a single add press on each of the two headers that have the
    // button.
    EXPECT_EQ(newSnippets, 1);
    EXPECT_EQ(newFolders, 1);
    EXPECT_EQ(selected(), QStringLiteral("History")) << "a header is never selected";
}

// Each row's symbol stays visible on the selection's highlight: a folder's symbol is in the accent colour, the
// highlight's own colour.
TEST_F(SidebarControllerTest, TheSelectedRowKeepsItsSymbolOnTheHighlight)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    make();
    sidebar->resize(240, 600);
    sidebar->show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return folderTitles().size() == 1; }));
    SidebarOutlineView& outline = *sidebar->outlineView();
    for (const QString& list : { QStringLiteral("History"), QStringLiteral("Link"), QStringLiteral("Unsorted"),
             UUIDText::uppercase(work.id) }) {
        SCOPED_TRACE(list.toStdString());
        const QRect rect = outline.visualRect(row(list));
        QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(selected(), list);
        const QImage shown = outline.viewport()->grab().toImage();
        // The grab is in device pixels, so logical points are scaled by its pixel ratio before
        // sampling.
        const qreal scale = shown.devicePixelRatio();
        // The symbol's square at the row's left, and the highlight just right of it, before the title.
        const QRect symbol(rect.left() + 6, rect.center().y() - 8, 16, 16);
        const QColor highlight = shown.pixelColor(QPoint(symbol.right() + 3, rect.center().y()) * scale);
        int symbolPixels = 0;
        for (int y = symbol.top(); y <= symbol.bottom(); ++y) {
            for (int x = symbol.left(); x <= symbol.right(); ++x) {
                const QColor pixel = shown.pixelColor(QPoint(x, y) * scale);
                // The summed RGB distance from the highlight. A pixel counts as symbol above 96,
                // and at least 12 of the square's 256 pixels must qualify.
                const int difference = std::abs(pixel.red() - highlight.red())
                    + std::abs(pixel.green() - highlight.green()) + std::abs(pixel.blue() - highlight.blue());
                symbolPixels += difference > 96 ? 1 : 0;
            }
        }
        EXPECT_GE(symbolPixels, 12);
    }
}

TEST_F(SidebarControllerTest, SnippetsDropOnlyFromTheSnippetListOntoUnsortedOrAFolder)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    make();
    const QString folderRow = UUIDText::uppercase(work.id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return folderTitles().size() == 1; }));
    const auto drag = snippetDrag({ UUIDText::uppercase(QUuid::createUuid()) });
    QMimeData plainText;
    plainText.setText(QStringLiteral("text"));

    struct Case {
        QString row;
        const QMimeData* data;
        const QObject* source;
        bool offered;
    };
    // Only a snippet drag from snippetTable onto Unsorted or a folder is offered. The Snippets All
    // row, a history filter, the Folders header, plain text, another widget and a null source are
    // all refused.
    const Case cases[] = {
        { folderRow, drag.get(), &snippetTable, true }, { QStringLiteral("Unsorted"), drag.get(), &snippetTable, true },
        { QStringLiteral("Snippets"), drag.get(), &snippetTable, false },
        { QStringLiteral("Link"), drag.get(), &snippetTable, false },
        { QStringLiteral("FolderSection"), drag.get(), &snippetTable, false },
        { folderRow, &plainText, &snippetTable, false },
        { folderRow, drag.get(), &otherWidget, false }, // another window's drag
        { folderRow, drag.get(), nullptr, false }, // another program's drag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        EXPECT_EQ(sidebar->canDrop(*c.data, c.source, row(c.row)), c.offered);
    }
}

TEST_F(SidebarControllerTest, ADropMovesTheSnippetsAndAFailedMoveIsRefused)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    insertBlankSnippets(*db, 2, std::nullopt);
    const QList<Snippet> snippets
        = db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    make();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return folderTitles().size() == 1; }));
    // Both snippets in one drag, one uppercase id per line.
    const auto both = snippetDrag({ UUIDText::uppercase(snippets[0].id), UUIDText::uppercase(snippets[1].id) });

    // The move is written before acceptDrop returns, so folderOf sees it at once; only the badge
    // count updates later.
    EXPECT_TRUE(sidebar->acceptDrop(*both, &snippetTable, row(UUIDText::uppercase(work.id))));
    EXPECT_EQ(folderOf(snippets[0].id), work.id);
    EXPECT_EQ(folderOf(snippets[1].id), work.id);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return count(UUIDText::uppercase(work.id)) == 2; }));

    const auto first = snippetDrag({ UUIDText::uppercase(snippets[0].id) });
    // A drop onto Unsorted clears the snippet's folder.
    EXPECT_TRUE(sidebar->acceptDrop(*first, &snippetTable, row(QStringLiteral("Unsorted"))));
    EXPECT_EQ(folderOf(snippets[0].id), std::nullopt);

    // Nothing that reads as an id, another source, or a folder deleted while its row still shows: refused.
    const QModelIndex folderRow = row(UUIDText::uppercase(work.id));
    EXPECT_FALSE(sidebar->acceptDrop(*snippetDrag({ QStringLiteral("not an id") }), &snippetTable, folderRow));
    EXPECT_FALSE(sidebar->acceptDrop(*first, &otherWidget, folderRow));
    // The index is taken before the delete, so the drop below targets a folder that no longer
    // exists, and acceptDrop must report the failed move.
    const QModelIndex deletedFolder = row(UUIDText::uppercase(work.id));
    db->write([&](Database& d) { deleteFolder(d, work.id); }); // its row goes only when the folder list arrives
    EXPECT_FALSE(sidebar->acceptDrop(*first, &snippetTable, deletedFolder));
    // The refused drops left the first snippet unsorted.
    EXPECT_EQ(folderOf(snippets[0].id), std::nullopt);
}

} // namespace
