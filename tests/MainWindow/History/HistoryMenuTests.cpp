// Which history actions apply to which histories: the rules, the context menu with its hidden items and
// submenus, the targets of a right click, and the toolbar.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "MainWindow/History/HistoryContextMenu.h"
#include "MainWindow/History/HistoryValidation.h"
#include "Store/Folder/Folder.h"
#include "Widgets/ActionValidation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace MainWindowTest;
using namespace ActionsTest;

namespace {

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

TEST(HistoryValidation, ToolbarItemsNeedASelection)
{
    History webImage = history(ContentType::Image, QStringLiteral("https://example.com/cat.png"));
    struct Case {
        const char* name;
        QList<History> selected;
        QList<ToolbarItem> enabled;
    };
    const Case cases[] = {
        { "nothing", {}, {} },
        { "image", { history(ContentType::Image) },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::QuickLook, ToolbarItem::Share, ToolbarItem::Search } },
        { "image titled with a link", { webImage },
            { ToolbarItem::New, ToolbarItem::Copy, ToolbarItem::Open, ToolbarItem::QuickLook, ToolbarItem::Share,
                ToolbarItem::Search } },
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
            if (toolbarItemApplies(item, historyTraits(c.selected), {})) {
                enabled.append(item);
            }
        }
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
}

class HistoryContextMenuTest : public MainWindowFixture {
protected:
    // The context menu as it opens on the row, validated: the identifiers of the items shown.
    QStringList shownItems(int clickedRow)
    {
        list().targets().setClickedRow(clickedRow);
        QMenu& menu = *list().menus().contextMenu();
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

    QAction* item(HistoryAction action)
    {
        for (QAction* candidate : list().menus().contextMenu()->actions()) {
            if (actionIdentifier(*candidate) == rawValue(action)) {
                return candidate;
            }
        }
        return nullptr;
    }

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
    const QList<History> histories = addTexts(6);
    ASSERT_TRUE(waitForRows(list(), 6));
    const auto targets = [&] {
        QStringList titles;
        for (const History& target : list().targets().clickedOrSelectedHistories()) {
            titles.append(target.title);
        }
        return titles;
    };
    selectRows({ 2, 3 });
    list().targets().setClickedRow(3);
    EXPECT_EQ(targets(), QStringList({ "h2", "h3" }));
    list().targets().setClickedRow(5);
    EXPECT_EQ(targets(), QStringList{ "h5" });
    selectRows({});
    EXPECT_EQ(targets(), QStringList{ "h5" });
    list().targets().setClickedRow(-1);
    EXPECT_TRUE(targets().isEmpty());
    EXPECT_TRUE(shownItems(-1).isEmpty()); // below the rows with nothing selected: every item hidden
}

TEST_F(HistoryContextMenuTest, ItemsThatDoNotApplyAreHiddenAndOpenNamesTheDefaultApplication)
{
    const DesktopApplication browser = application(QStringLiteral("browser.desktop"), QStringLiteral("Browser"));
    desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com/")), browser);
    const History link = add(ContentType::URL, "https://example.com/", { { text, "https://example.com/" } });
    const History image = add(ContentType::Image, "", { { png, "png" } });
    ASSERT_TRUE(waitForRows(list(), 2));

    EXPECT_EQ(
        shownItems(list().model()->rowOf(image.id)), QStringList({ "copy", "quickLook", "saveAs", "share", "delete" }));
    EXPECT_EQ(item(HistoryAction::Open)->text(), QStringLiteral("Open"));

    EXPECT_EQ(shownItems(list().model()->rowOf(link.id)),
        QStringList({ "copy", "copyAsPlainText", "open", "quickLook", "share", "convertToSnippet", "delete" }));
    EXPECT_EQ(item(HistoryAction::Open)->text(), QStringLiteral("Open With Browser"));

    // Back on the image, the Open item does not keep the link's title.
    shownItems(list().model()->rowOf(image.id));
    EXPECT_EQ(item(HistoryAction::Open)->text(), QStringLiteral("Open"));
}

TEST_F(HistoryContextMenuTest, OpenWithListsTheOtherApplicationsThatOpenEveryFile)
{
    const QUrl first = makeFile("a.txt");
    const QUrl second = makeFile("b.txt");
    const DesktopApplication editor = application(QStringLiteral("editor.desktop"), QStringLiteral("Editor"));
    const DesktopApplication viewer = application(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"));
    const DesktopApplication writer = application(QStringLiteral("writer.desktop"), QStringLiteral("Writer"));
    desktop.setApplicationsForFile(first.toLocalFile(), { editor, writer, viewer });
    desktop.setApplicationsForFile(second.toLocalFile(), { viewer, editor });
    const History one = add(ContentType::File, "a.txt", { fileRow(first) });
    const History two = add(ContentType::File, "b.txt", { fileRow(second) });
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ first.toLocalFile() };
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE id = ?"),
            { SqlValue(QString::fromUtf8(oneFile.toJson())), SqlValue(UUIDText::lowercase(one.id)) });
    });
    ASSERT_TRUE(waitForRows(list(), 2));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return list().model()->rowOf(one.id) >= 0 && list().model()->rowOf(two.id) >= 0; }));

    EXPECT_TRUE(shownItems(list().model()->rowOf(one.id)).contains(QStringLiteral("openWith")));
    EXPECT_EQ(item(HistoryAction::Open)->text(), QStringLiteral("Open With Editor"));
    QStringList titles;
    for (QAction* application : item(HistoryAction::OpenWith)->menu()->actions()) {
        titles.append(application->text());
    }
    EXPECT_EQ(titles, QStringList({ "Viewer", "Writer" }));
    item(HistoryAction::OpenWith)->menu()->actions().first()->trigger();
    ASSERT_EQ(desktop.openedWithApplication().size(), 1);
    EXPECT_EQ(desktop.openedWithApplication().first().application.desktopId, QStringLiteral("viewer.desktop"));

    // Both files: only applications that open both remain, and the first of them is left out.
    selectRows({ 0, 1 });
    EXPECT_TRUE(shownItems(-1).contains(QStringLiteral("openWith")));
    EXPECT_EQ(item(HistoryAction::Open)->text(), QStringLiteral("Open"));
    titles.clear();
    for (QAction* application : item(HistoryAction::OpenWith)->menu()->actions()) {
        titles.append(application->text());
    }
    EXPECT_EQ(titles, QStringList{ "Viewer" });
}

TEST_F(HistoryContextMenuTest, ConvertToSnippetOffersTheFoldersInTheirOrder)
{
    add(ContentType::PlainText, "words", {});
    ASSERT_TRUE(waitForRows(list(), 1));
    shownItems(0);
    EXPECT_EQ(item(HistoryAction::ConvertToSnippet)->menu(), nullptr);

    db->write([](Database& d) {
        for (const auto& [title, index] : { std::pair{ "Second", 2 }, std::pair{ "First", 1 } }) {
            Folder::Draft draft;
            draft.id = QUuid::createUuid();
            draft.title = QString::fromUtf8(title);
            draft.index = index;
            insertDrafts(d, QList<Folder::Draft>{ draft });
        }
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        shownItems(0);
        return item(HistoryAction::ConvertToSnippet)->menu() != nullptr;
    }));
    QStringList folders;
    for (QAction* folderItem : item(HistoryAction::ConvertToSnippet)->menu()->actions()) {
        folders.append(folderItem->text());
    }
    EXPECT_EQ(folders, QStringList({ "First", "Second" }));
}

TEST_F(HistoryContextMenuTest, AnItemOutsideTheContextMenuIsDisabledButNeverHidden)
{
    add(ContentType::PlainText, "words", {});
    ASSERT_TRUE(waitForRows(list(), 1));
    QAction plainDelete;
    setActionIdentifier(plainDelete, QStringLiteral("delete"));
    QAction unknown;
    setActionIdentifier(unknown, QStringLiteral("teleport"));
    EXPECT_FALSE(list().menus().validateAction(plainDelete)); // no target
    EXPECT_TRUE(plainDelete.isVisible());
    selectRows({ 0 });
    EXPECT_TRUE(list().menus().validateAction(plainDelete));
    EXPECT_FALSE(list().menus().validateAction(unknown));
    EXPECT_TRUE(unknown.isVisible());
}

TEST_F(HistoryContextMenuTest, TheListsToolbarValidationReadsTheSelection)
{
    const History image = add(ContentType::Image, "", { { png, "png" } });
    ASSERT_TRUE(waitForRows(list(), 1));
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::Copy));
    selectRows({ 0 });
    EXPECT_TRUE(list().menus().validateToolbarItem(ToolbarItem::Copy));
    EXPECT_TRUE(list().menus().validateToolbarItem(ToolbarItem::Share));
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::CopyAsPlainText));
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::ShowInFinder));
    EXPECT_FALSE(list().menus().validateToolbarItem(ToolbarItem::OpenWith));
    EXPECT_EQ(list().model()->contentTypeAt(0), image.contentType);
}

} // namespace
