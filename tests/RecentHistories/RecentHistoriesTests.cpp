// The recent-histories panel: which rows it shows and how tall it is, its menus, and what a click pastes.
#include "Database/Statement.h"
#include "HistoryPanel/HistoryPanelFrame.h"
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryPreviewPresenter.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "HistoryRow/HistoryRowDrag.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/HistoryVerbMenu.h"
#include "ImageFixtures.h"
#include "LiteralTextChecks.h"
#include "Preview/PreviewController.h"
#include "Preview/PreviewTextView.h"
#include "RecentHistories/RecentHistoriesHotCorner.h"
#include "RecentHistories/RecentHistoriesMetrics.h"
#include "RecentHistories/RecentHistoriesTestKit.h"
#include "RecentHistories/RecentHistoriesTitleBarMenu.h"
#include "RowDrags.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/ActionsTestSupport.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryTypeDescription.h"
#include "Widgets/MouseSelectionTableView.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <mutex>

using namespace PanelTestKit;
using TestSupport::waitUntil;

int RecentHistoriesTest::rows() const
{
    // The panel's model lags behind the database until the panel reloads, so tests wait on this
    // count rather than reading it once.
    return controller->list()->model().rowCount();
}

QStringList RecentHistoriesTest::shownTitles() const
{
    QStringList titles;
    // Read in the list's order, top row first, so the comparisons below follow what is shown.
    for (const History& history : controller->list()->histories()) {
        titles.append(history.title);
    }
    return titles;
}

TEST(RecentHistoriesMetrics, TheTableIsAsTallAsItsRowsAndThePanelAddsItsTitleBar)
{
    using namespace RecentHistoriesMetrics;
    const struct {
        int fetched;
        int limit;
        int rows;
        int table;
        int panel;
    } cases[] = {
        { 3, 6, 3, 131, 164 },
        { 20, 6, 6, 254, 287 },
        { 20, 12, 12, 500, 533 },
        { 0, 6, 0, 49, 82 },
    };
    // The table takes 41 per row plus 8, and keeps one row's height when empty. 3 rows give 3 × 41
    // + 8 = 131, and 0 rows give 41 + 8 = 49. The panel adds 33, giving 164 and 82. With 20
    // fetched and a limit of 6, six rows are shown.
    for (const auto& [fetched, limit, rows, table, panel] : cases) {
        EXPECT_EQ(displayedRowCount(fetched, limit), rows);
        EXPECT_EQ(tableHeight(rows), table) << fetched << " of " << limit;
        EXPECT_EQ(panelHeight(rows), panel) << fetched << " of " << limit;
    }
}

TEST_F(RecentHistoriesTest, ShowsTheNewestUpToTheLimitNumberedAndSizedForThem)
{
    storeHistories(20);
    Shared<RecentHistoriesLimit>(recentHistoriesLimitKey).set(RecentHistoriesLimit::Twelve);
    makeController().showPanel();
    // Twenty are stored and twelve shown: the newest twelve, h19 down to h8.
    ASSERT_TRUE(waitUntil([&] { return rows() == 12; }));
    EXPECT_EQ(shownTitles().first(), u"h19");
    EXPECT_EQ(shownTitles().last(), u"h8");
    EXPECT_EQ(controller->lastHistoryIndex(), 11);
    const HistoryRowModel& model = controller->list()->model();
    for (int row = 0; row < 12; ++row) {
        // Only the first six rows carry a number, 1 to 6; rows 7 to 12 get 0.
        EXPECT_EQ(model.index(row).data(HistoryRowModel::NumberRole).toInt(), row < 6 ? row + 1 : 0) << row;
    }
    EXPECT_TRUE(model.index(11).data(HistoryRowModel::LastRowRole).toBool());
    QWidget& panel = *controller->window();
    // Twelve rows give 12 × 41 + 8 = 500 for the table and 533 for the panel. Minimum and maximum
    // both hold that height, so only the width, 200 to 600, can change.
    EXPECT_EQ(panel.height(), 533);
    EXPECT_EQ(panel.minimumSize(), QSize(200, 533));
    EXPECT_EQ(panel.maximumSize(), QSize(600, 533));
    EXPECT_EQ(controller->list()->table().height(), 500);
}

// An image's row shows its picture and no words: a screen reader reads what it is and its size, as it reads a text
// row's text.
TEST_F(RecentHistoriesTest, AScreenReaderReadsAnImageRowByItsKindAndSize)
{
    HistoryMetadata metadata;
    metadata.width = 640;
    metadata.height = 480;
    metadata.uti = QString(PasteboardType::png);
    // The image has an empty title, so its accessible name can only come from its kind and the 640
    // × 480 size in its metadata.
    const History image
        = storeHistory(*database, QString(), ContentType::Image, QDateTime::fromSecsSinceEpoch(1'600'000'100, Qt::UTC),
            { { QString(PasteboardType::png), ImageFixtures::pngBytes(640, 480) } }, metadata);
    // h0 is copied 100 seconds before the image, so the image is row 0 and h0 is row 1.
    storeHistories(1);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    // Accessibility is switched on only while the two names are read.
    QAccessible::setActive(true);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&controller->list()->table());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->childCount(), 2);
    const QStringList names{ table->child(0)->text(QAccessible::Name), table->child(1)->text(QAccessible::Name) };
    QAccessible::setActive(false);
    EXPECT_EQ(
        names, (QStringList{ typeDescription(image) + QStringLiteral(", 640 \u00D7 480"), QStringLiteral("h0") }));
}

TEST_F(RecentHistoriesTest, AnEmptyHistoryKeepsTheHeightOfOneRow)
{
    makeController().showPanel();
    // No rows still gives the one-row height, 41 + 8 + 33 = 82, and a last index of -1.
    ASSERT_TRUE(waitUntil([&] { return controller->window()->height() == 82; }));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(controller->lastHistoryIndex(), -1);
}

TEST_F(RecentHistoriesTest, ALimitChosenInTheMenuReappliesTheRowsAndTheCurrentOneChangesNothing)
{
    storeHistories(12);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 6; }));
    RecentHistoriesTitleBarMenu& menu = *controller->titleBarMenu();

    // Picking Eight stores the setting and shows eight of the twelve rows at once. The panel
    // becomes 8 × 41 + 8 + 33 = 369 tall, and the hot corner is marked resized.
    menu.limitAction(RecentHistoriesLimit::Eight)->trigger();
    EXPECT_EQ(Shared<RecentHistoriesLimit>(recentHistoriesLimitKey).get(), RecentHistoriesLimit::Eight);
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(controller->window()->height(), 8 * 41 + 8 + 33);
    EXPECT_TRUE(controller->hotCorner()->isResized());

    // Choosing the limit already set must not mark the panel resized, so the flag is cleared first
    // to see that.
    controller->hotCorner()->setResized(false);
    menu.limitAction(RecentHistoriesLimit::Eight)->trigger();
    EXPECT_FALSE(controller->hotCorner()->isResized());
    EXPECT_EQ(rows(), 8);
}

TEST_F(RecentHistoriesTest, SortingByDateCreatedListsTheNewestCapturesFirst)
{
    const QList<History> stored = storeHistories(3);
    // h0 was copied again last: it leads by date copied, and stays last by date created.
    database->write([&](Database& db) {
        // This moves h0's copiedAt to 1'700'000'000, far after h1 and h2, while its creation stays
        // the oldest.
        db.execute(QStringLiteral("UPDATE histories SET copiedAt = ? WHERE title = 'h0'"),
            { SqlValue(qint64(1'700'000'000)) });
    });
    makeController().showPanel();
    // By date copied, h0 leads, then h2 and h1, newest first.
    ASSERT_TRUE(waitUntil([&] { return shownTitles() == QStringList({ "h0", "h2", "h1" }); }));

    controller->titleBarMenu()->sortOrderAction(HistorySortOrder::DateCreated)->trigger();
    EXPECT_EQ(Shared<HistorySortOrder>(recentHistoriesSortOrderKey).get(), HistorySortOrder::DateCreated);
    EXPECT_TRUE(waitUntil([&] { return shownTitles() == QStringList({ "h2", "h1", "h0" }); }));
}

TEST_F(RecentHistoriesTest, APlainClickPastesItsRowAndLeavesThePanelShownWithNothingSelected)
{
    storeHistories(3);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 3; }));
    HistoryPanelList& list = *controller->list();
    QItemSelectionModel& selection = *list.table().selectionModel();

    // A Shift-click writes nothing to the pasteboard and leaves the row selected.
    selection.select(list.model().index(1), QItemSelectionModel::ClearAndSelect);
    list.clickRow(1, Qt::ShiftModifier);
    EXPECT_TRUE(fakes.pasteboard.writes().isEmpty());
    EXPECT_TRUE(selection.isSelected(list.model().index(1)));

    // A plain click writes the row's text and posts one paste, with ctrlVGrabbed false. It then
    // clears the selection while the panel stays shown.
    list.clickRow(1, Qt::NoModifier);
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 1u; }));
    EXPECT_EQ(fakes.writtenText(), u"h1");
    EXPECT_FALSE(fakes.poster.posted().front().ctrlVGrabbed);
    EXPECT_TRUE(selection.selectedIndexes().isEmpty());
    EXPECT_TRUE(controller->isVisible());
    // Pasting made it the latest copy: it moves to the top.
    EXPECT_TRUE(waitUntil([&] { return shownTitles().first() == u"h1"; }));
    EXPECT_EQ(rows(), 3);
}

TEST_F(RecentHistoriesTest, WithoutKeyboardAccessAClickLeavesItsRowOnTheClipboardAndSaysWhyForThisPanel)
{
    storeHistories(2);
    // Access is withdrawn and rechecked before the controller is made, so the panel starts without
    // keyboard access.
    fakes.probe.setTrusted(false);
    fakes.permission.recheck();
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    HistoryPanelList& list = *controller->list();
    list.table().selectionModel()->select(list.model().index(1), QItemSelectionModel::ClearAndSelect);
    list.clickRow(1, Qt::NoModifier);
    // The row is still written to the clipboard, but no paste is posted. The one request for
    // keyboard access names this panel as its source.
    ASSERT_TRUE(waitUntil([&] { return !fakes.keyboardAccessRequests.isEmpty(); }));
    EXPECT_EQ(fakes.writtenText(), u"h0");
    EXPECT_EQ(fakes.poster.pastes(), 0u);
    EXPECT_EQ(fakes.keyboardAccessRequests, QList{ AccessibilitySource::RecentHistories });
}

TEST_F(RecentHistoriesTest, AnAltClickPastesPlainTextAndAnImageGivesNothing)
{
    // The image is stored first and is older, so the text is row 0 and the image is row 1.
    storeHistory(*database, QString(), ContentType::Image, QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC),
        { { QString(PasteboardType::png), QByteArray("png") } });
    storeHistory(*database, QStringLiteral("text"), ContentType::PlainText,
        QDateTime::fromSecsSinceEpoch(1'600'000'001, Qt::UTC),
        { { QString(PasteboardType::string), "text" }, { QString(PasteboardType::html), "<b>text</b>" } });
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    HistoryPanelList& list = *controller->list();
    QItemSelectionModel& selection = *list.table().selectionModel();

    selection.select(list.model().index(1), QItemSelectionModel::ClearAndSelect);
    // An Alt-click on the image, which has no plain text, writes and pastes nothing, yet still
    // clears the selection. Background work is finished first, so a late write would be seen.
    list.clickRow(1, Qt::AltModifier);
    ActionsTest::finishBackgroundWork();
    EXPECT_TRUE(fakes.pasteboard.writes().isEmpty());
    EXPECT_EQ(fakes.poster.pastes(), 0u);
    EXPECT_TRUE(selection.selectedIndexes().isEmpty());

    selection.select(list.model().index(0), QItemSelectionModel::ClearAndSelect);
    // An Alt-click on the text writes a single item holding only its plain text; the HTML form is
    // left out.
    list.clickRow(0, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return fakes.poster.pastes() == 1u; }));
    ASSERT_EQ(fakes.pasteboard.writes().size(), 1);
    EXPECT_FALSE(fakes.pasteboard.writes().last().first().hasType(QString(PasteboardType::html)));
    EXPECT_EQ(fakes.writtenText(), u"text");
    EXPECT_EQ(fakes.poster.pastes(), 1u);
}

TEST_F(RecentHistoriesTest, EveryShowingListsTheCurrentRows)
{
    storeHistories(2);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    controller->hidePanel();
    // This is stored while the panel is hidden. After 200 ms of event processing the panel still
    // lists only the two old rows.
    storeHistory(*database, QStringLiteral("copied while hidden"), ContentType::PlainText,
        QDateTime::fromSecsSinceEpoch(1'650'000'000, Qt::UTC));
    TestSupport::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(rows(), 2); // hidden rows are not updated

    controller->showPanel();
    EXPECT_TRUE(waitUntil([&] { return shownTitles().value(0) == u"copied while hidden"; }));
}

// Once shown, the panel follows every commit, shown or hidden: a copy must cost the reading of its own row, not of
// the twelve newest again, which would load a long text among them whole for every copy.
TEST_F(RecentHistoriesTest, OnceShownItReadsOnlyTheRowsACommitChanged)
{
    // Fourteen are stored with a limit of twelve, so h2 to h13 fill the panel and a full reread
    // would return twelve rows.
    storeHistories(14);
    Shared<RecentHistoriesLimit>(recentHistoriesLimitKey).set(RecentHistoriesLimit::Twelve);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 12; }));
    controller->hidePanel();

    std::mutex lock;
    QList<std::pair<QString, qint64>> reads; // each run's text and the rows it returned
    // Records each SELECT on histories with the number of rows it returned. Appends are made under
    // the lock, since statements may run on threads other than the test's.
    Statement::setRunObserver([&](const QString& sql, const Statement::Run& run) {
        if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("FROM \"histories\""))) {
            const std::lock_guard locked(lock);
            reads.append({ sql, run.rows });
        }
    });
    storeHistory(*database, QStringLiteral("copied while hidden"), ContentType::PlainText,
        QDateTime::fromSecsSinceEpoch(1'650'000'000, Qt::UTC));
    controller->showPanel();
    const bool shown = waitUntil([&] { return shownTitles().value(0) == u"copied while hidden"; });
    // The observer is removed before the assertion, so an early return leaves no observer holding
    // this test's locals.
    Statement::setRunObserver({});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownTitles().value(1), u"h13");
    EXPECT_EQ(rows(), 12);
    ASSERT_FALSE(reads.isEmpty());
    // Each read returned at most one row: the new copy's, not the twelve newest again.
    for (const auto& [sql, returned] : reads) {
        EXPECT_LE(returned, 1) << sql.toStdString();
    }
}

// Copies that come while a row's menu shows move every row down, and a history may be deleted elsewhere meanwhile:
// Paste and Delete act on the history right-clicked, and on nothing once it is gone.
TEST_F(RecentHistoriesTest, AMenusItemsActOnTheHistoryItOpenedOnWhateverComesOrGoesMeanwhile)
{
    storeHistories(4);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 4; }));
    HistoryPanelList& list = *controller->list();
    int copies = 0;
    // Stores a copy dated an hour and more ahead, so it becomes the top row and pushes the clicked
    // row down. The returned check waits until it shows.
    const auto copyArrives = [&]() -> std::function<bool()> {
        const QString title = QStringLiteral("copy %1").arg(++copies);
        storeHistory(*database, title, ContentType::PlainText, QDateTime::currentDateTimeUtc().addSecs(3600 + copies));
        return [this, title] { return shownTitles().value(0) == title; };
    };
    // Deletes row 1's history directly in the database and returns a check that waits until the
    // panel drops it.
    const auto deletedElsewhere = [&]() -> std::function<bool()> {
        const History clicked = *list.model().itemAt(1);
        database->write([&](Database& db) { deleteHistoriesIgnoringErrors(db, QList<History>{ clicked }); });
        return [this, title = clicked.title] { return !shownTitles().contains(title); };
    };
    // Titles of every history in the database, used to find what a case removed.
    const auto stored = [&] {
        QStringList titles;
        for (const History& history :
            database->read([](Database& db) { return fetchAll<History>(db, Request(History::table())); })) {
            titles.append(history.title);
        }
        return titles;
    };
    struct Case {
        const char* name;
        HistoryVerb item;
        bool deleted; // the history is deleted elsewhere, else a copy comes
    };
    const Case cases[] = {
        { "Paste, a copy coming", HistoryVerb::Paste, false },
        { "Delete, a copy coming", HistoryVerb::Delete, false },
        { "Paste, the history deleted elsewhere", HistoryVerb::Paste, true },
        { "Delete, the history deleted elsewhere", HistoryVerb::Delete, true },
    };
    // The cases run in turn on the same panel, so row 1's title and the stored titles are read
    // afresh for each one before its menu is used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString clicked = shownTitles().value(1);
        const QStringList before = stored();
        const qsizetype writes = fakes.pasteboard.writes().size();
        ASSERT_TRUE(chooseWhileRowsChange(
            list, 1, c.deleted ? std::function(deletedElsewhere) : std::function(copyArrives), c.item));
        ActionsTest::finishBackgroundWork();
        // Only Paste, with the history still stored, writes to the pasteboard, and it writes the
        // right-clicked row's text.
        const bool pasted = fakes.pasteboard.writes().size() > writes;
        EXPECT_EQ(pasted, c.item == HistoryVerb::Paste && !c.deleted);
        if (pasted) {
            EXPECT_EQ(fakes.writtenText(), clicked);
        }
        QStringList gone;
        const QStringList after = stored();
        for (const QString& title : before) {
            if (!after.contains(title)) {
                gone.append(title);
            }
        }
        // Exactly the clicked history is gone when it was deleted elsewhere or Delete was chosen;
        // otherwise nothing is gone.
        EXPECT_EQ(gone, c.deleted || c.item == HistoryVerb::Delete ? QStringList{ clicked } : QStringList());
    }
}

TEST_F(RecentHistoriesTest, TheToggleFollowsThePanelAlsoWhenItIsClosedByOtherMeans)
{
    RecentHistoriesWindowController& recents = makeController();
    // The first toggle loads and shows the window, which does not take focus.
    recents.toggle();
    ASSERT_TRUE(recents.isWindowLoaded());
    EXPECT_TRUE(recents.isVisible());
    EXPECT_TRUE(recents.window()->isVisible());
    EXPECT_TRUE(recents.window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    recents.toggle();
    EXPECT_FALSE(recents.isVisible());
    EXPECT_FALSE(recents.window()->isVisible());

    recents.toggle();
    // When the window is closed directly, the controller no longer counts as visible, so the next
    // toggle shows the window rather than hiding it.
    recents.window()->close();
    EXPECT_FALSE(recents.isVisible());
    recents.toggle();
    EXPECT_TRUE(recents.window()->isVisible());
}

TEST_F(RecentHistoriesTest, TheTitleBarMenuShowsTheStoredSettings)
{
    makeController().showPanel();
    RecentHistoriesTitleBarMenu& menu = *controller->titleBarMenu();
    // The defaults are: hot corner off with its position submenu hidden, six rows, and sorting by
    // date copied.
    menu.validate();
    EXPECT_FALSE(menu.hotCornerAction()->isChecked());
    EXPECT_FALSE(menu.positionMenuAction()->isVisible());
    EXPECT_TRUE(menu.limitAction(RecentHistoriesLimit::Six)->isChecked());
    EXPECT_TRUE(menu.sortOrderAction(HistorySortOrder::DateCopied)->isChecked());

    // Turning the hot corner on and choosing Left store both settings. After validate, the submenu
    // shows with Left checked and Right not.
    menu.hotCornerAction()->trigger();
    EXPECT_TRUE(Shared<bool>(recentHistoriesHotCornerEnabledKey).get());
    menu.positionAction(RecentHistoriesHotCornerPosition::Left)->trigger();
    EXPECT_EQ(Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get(),
        RecentHistoriesHotCornerPosition::Left);
    menu.validate();
    EXPECT_TRUE(menu.hotCornerAction()->isChecked());
    EXPECT_TRUE(menu.positionMenuAction()->isVisible());
    EXPECT_TRUE(menu.positionAction(RecentHistoriesHotCornerPosition::Left)->isChecked());
    EXPECT_FALSE(menu.positionAction(RecentHistoriesHotCornerPosition::Right)->isChecked());
}

TEST_F(RecentHistoriesTest, ARowDragsItsOneItemAndAHistoryOfSeveralItemsDragsNothing)
{
    const History single = storeHistory(*database, QStringLiteral("single"), ContentType::PlainText,
        QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC));
    const History several = storeHistory(*database, QStringLiteral("several"), ContentType::PlainText,
        QDateTime::fromSecsSinceEpoch(1'600'000'001, Qt::UTC));
    // A second item in group 1 makes "several" a history of two items.
    database->write([&](Database& db) {
        PasteboardItem::Draft second;
        second.id = QUuid::createUuid();
        second.historyID = several.id;
        second.type = QString(PasteboardType::string);
        second.data = QByteArray("second item");
        second.group = 1;
        insertDrafts(db, QList<PasteboardItem::Draft>{ second });
    });

    const QList<QUuid> rows{ single.id, several.id };
    // Maps table rows to history ids: row 0 is single and row 1 is several. A row beyond the list
    // yields a null QUuid.
    HistoryRowDrag drag(database, Persistence::shared(), [&](int row) { return rows.value(row); });
    // Waits for the drag data, which arrives through a callback, and yields null if none came.
    const auto dragged = [&](int row) {
        std::optional<std::unique_ptr<QMimeData>> carried;
        drag.dragData(row, [&](std::unique_ptr<QMimeData> data) { carried = std::move(data); });
        EXPECT_TRUE(waitUntil([&] { return carried.has_value(); }));
        return carried ? std::move(*carried) : nullptr;
    };
    const std::unique_ptr<QMimeData> data = dragged(0);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), u"single");
    EXPECT_FALSE(data->hasFormat(QString(PasteboardType::transient)));
    EXPECT_FALSE(dragged(1));
}

TEST_F(RecentHistoriesTest, ClosingThePreviewKeepsTheSelection)
{
    storeHistories(3);
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 3; }));
    HistoryPanelList& list = *controller->list();
    QItemSelectionModel& selection = *list.table().selectionModel();
    selection.select(list.model().index(1), QItemSelectionModel::ClearAndSelect);

    // With -1, QuickLook acts on the selected row, so row 1 is shown.
    list.perform(HistoryVerb::QuickLook, -1);
    ASSERT_TRUE(waitUntil([&] { return list.preview().isShown(); }));
    EXPECT_EQ(list.preview().shownRow(), 1);
    list.perform(HistoryVerb::QuickLook, -1); // again on the row shown: closes it
    EXPECT_FALSE(list.preview().isShown());
    EXPECT_TRUE(selection.isSelected(list.model().index(1)));
    EXPECT_EQ(selection.selectedIndexes().size(), 1);
}

// The panel reads only the start of each title, as its rows show: its Preview, chosen in a row's menu, shows the
// history whole, as the preview of every other list does.
TEST_F(RecentHistoriesTest, ThePreviewChosenInARowsMenuShowsALongTextWhole)
{
    // 3623 characters of repeated words, longer than the row text the panel keeps, so a whole
    // preview shows the text was read in full.
    const QString text = QStringLiteral("a copied word ").repeated(300).left(3623);
    ASSERT_GT(text.size(), historyRowTextLength);
    storeHistory(*database, text, ContentType::PlainText, QDateTime::currentDateTimeUtc());
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 1; }));
    HistoryPanelList& list = *controller->list();
    MouseSelectionTableView& table = list.table();

    // The menu is opened by a real right-click at the row's centre, and its Preview item is chosen
    // by title.
    TestSupport::rightClick(table, table.visualRect(list.model().index(0)).center());
    QMenu* menu = TestSupport::openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TestSupport::chooseMenuItem(*menu, historyVerbTitle(HistoryVerb::QuickLook)));
    ASSERT_TRUE(waitUntil([&] { return list.preview().isShown(); }));
    const auto* preview = qobject_cast<PreviewController*>(list.preview().popover().contentWidget());
    ASSERT_NE(preview, nullptr);
    // Both the character count and the text view must reflect all 3623 characters, not the
    // shortened title.
    EXPECT_TRUE(preview->metadataText().plainText().contains(QStringLiteral("3623 characters")))
        << preview->metadataText().plainText().toStdString();
    ASSERT_NE(preview->textView(), nullptr);
    EXPECT_EQ(preview->textView()->toPlainText(), text);
}

// An application's name is text of others: a "&" in it is no mnemonic, and markup stays text.
TEST_F(RecentHistoriesTest, TheOpenItemNamesTheApplicationAsWritten)
{
    using LiteralTextChecks::markupTitle;
    using LiteralTextChecks::shownInMenu;
    // An application with a markup title, made the default for the URL, so the Open item names it.
    DesktopApplication named;
    named.desktopId = QStringLiteral("named.desktop");
    named.name = markupTitle;
    fakes.desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com/")), named);
    ActionsTest::insertHistory(*database, ContentType::URL, QStringLiteral("https://example.com/"),
        { { ActionsTest::text, "https://example.com/" } });
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 1; }));
    HistoryPanelList& list = *controller->list();
    QAction* openItem = nullptr;
    // Finds the Open item by its verb; if several match, the last one wins.
    for (QAction* item : list.contextMenu().actions()) {
        if (historyVerbOf(*item) == HistoryVerb::Open) {
            openItem = item;
        }
    }
    ASSERT_NE(openItem, nullptr);
    list.validateContextMenu(0);
    // The name is waited for, since validation may fill it in later. shownInMenu reads the text as
    // the menu shows it.
    EXPECT_TRUE(waitUntil([&] { return shownInMenu(openItem->text()) == QStringLiteral("Open With ") + markupTitle; }))
        << openItem->text().toStdString();
}

namespace {

// The panel over a database that counts the reads asked for on the interface thread and asset files that record
// the threads reading them.
class RecentHistoriesOffTheInterfaceThreadTest : public RecentHistoriesTest {
protected:
    std::shared_ptr<ActionsTest::RefusingDatabase> refusing;
    ActionsTest::GatedPersistence gated;

    void SetUp() override
    {
        RecentHistoriesTest::SetUp();
        refusing = ActionsTest::RefusingDatabase::open();
        // Both replace the fixture's own before makeController reads them.
        database = refusing;
        assets = &gated;
    }
};

} // namespace

TEST_F(RecentHistoriesOffTheInterfaceThreadTest, PastingOpeningPreviewingAndDraggingReadOnWorkers)
{
    using namespace ActionsTest;
    DesktopApplication browser;
    browser.desktopId = QStringLiteral("browser.desktop");
    browser.name = QStringLiteral("Browser");
    fakes.desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com/")), browser);
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    // The image is older, so it lands in row 1 and the URL is row 0.
    insertHistory(*refusing, ContentType::Image, QString(), { { png, pngData, 0, true } },
        QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC));
    insertHistory(*refusing, ContentType::URL, QStringLiteral("https://example.com/"),
        { { text, "https://example.com/" } }, QDateTime::fromSecsSinceEpoch(1'600'000'001, Qt::UTC));
    makeController().showPanel();
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    HistoryPanelList& list = *controller->list();
    ASSERT_EQ(shownTitles().first(), u"https://example.com/");
    QAction* openItem = nullptr;
    for (QAction* item : list.contextMenu().actions()) {
        if (historyVerbOf(*item) == HistoryVerb::Open) {
            openItem = item;
        }
    }

    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Case cases[] = {
        { "paste",
            [&] {
                list.table().selectionModel()->select(list.model().index(0), QItemSelectionModel::ClearAndSelect);
                list.clickRow(0, Qt::NoModifier);
            },
            [&] { return fakes.poster.pastes() == 1u && fakes.writtenText() == u"https://example.com/"; } },
        { "Open", [&] { list.perform(HistoryVerb::Open, 0); },
            [&] { return fakes.desktop.openedURLs() == QList<QUrl>{ QUrl("https://example.com/") }; } },
        { "the Open item's application", [&] { list.validateContextMenu(0); },
            [&] { return openItem && openItem->text() == u"Open With Browser"; } },
        { "the image's preview", [&] { list.preview().showPreview(1); },
            [&] { return list.preview().shownRow() == 1; } },
    };
    // Each case resets the read count, acts, and waits for its result. It then expects no read to
    // have been asked for on the interface thread.
    for (const Case& c : cases) {
        refusing->countReadsFromNow();
        c.act();
        EXPECT_TRUE(waitUntil(c.done)) << c.name;
        EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << c.name;
    }
    list.preview().dismiss();

    // A press starts reading what a drag of the row carries, on a worker also while the pool is busy: the drag the
    // pointer asks for meanwhile starts once it is in.
    const int imageRow = 1;
    TestSupport::DragCatcher catcher(list.table());
    // Keeps the thread pool busy until release(), so the drag data cannot be read yet.
    TestSupport::BusyThreadPool busy;
    refusing->countReadsFromNow();
    catcher.pressAndMove(list.table().visualRect(list.model().index(imageRow)).center());
    TestSupport::spin(std::chrono::milliseconds(100));
    // After 100 ms nothing has been dragged, and the table holds the drag waiting. Once the pool
    // is freed, the drag starts and carries the image's PNG bytes.
    EXPECT_EQ(catcher.drags(), 0);
    EXPECT_TRUE(list.table().isDragWaiting());
    busy.release();
    ASSERT_TRUE(waitUntil([&] { return catcher.carried().has_value(); }));
    EXPECT_EQ(catcher.carried()->value(QStringLiteral("image/png")), pngData);
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << "drag";
    // The count is still the single paste from the first case.
    EXPECT_EQ(fakes.poster.pastes(), 1u) << "a drag pastes nothing";
    // The asset files were read, and none of those reads happened on the main thread.
    EXPECT_GT(gated.reads(), 0);
    EXPECT_FALSE(gated.readOnMainThread());
}
