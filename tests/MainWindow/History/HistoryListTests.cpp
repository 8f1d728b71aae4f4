// The history list controller: its observed query, lazy rows, rows held back while hidden, relative dates,
// selection on request, search, keys, preview, drag and drop.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "RowDrags.h"

#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "Core/NotificationCenter.h"
#include "Extensions/PasteboardType.h"
#include "HistoryRow/HistoryRowText.h"
#include "ImageFixtures.h"
#include "MainWindow/History/HistoryListPreviewPresenter.h"
#include "MainWindow/History/HistoryListQuery.h"
#include "MainWindow/History/HistoryListRowDelegate.h"
#include "Preview/PreviewCache.h"
#include "SharedValues/ObservationLoop.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryTypeDescription.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace MainWindowTest;
using namespace ActionsTest;
using namespace std::chrono_literals;

namespace {

class HistoryListTest : public MainWindowFixture {
protected:
    QList<QUuid> shownIDs()
    {
        QList<QUuid> ids;
        for (int row = 0; row < list().model()->rowCount(); ++row) {
            ids.append(list().model()->idAt(row));
        }
        return ids;
    }

    QList<int> selected() { return selectedRows(*list().tableView()); }

    QString accessibleText(int row) { return list().model()->index(row).data(Qt::AccessibleTextRole).toString(); }

    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(list().tableView(), key, modifiers);
    }

    void clickAt(int row, int x)
    {
        const QRect rect = list().tableView()->visualRect(list().model()->index(row));
        QTest::mouseClick(list().tableView()->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(x - list().tableView()->viewport()->x(), rect.center().y()));
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        PreviewCache::mainWindow().removeAll();
    }
};

TEST_F(HistoryListTest, ListsTheQueryAndFollowsChangesFilterAndOrder)
{
    const QList<History> histories = addTexts(3);
    ASSERT_TRUE(waitForRows(list(), 3));
    EXPECT_EQ(shownIDs(), QList<QUuid>({ histories[0].id, histories[1].id, histories[2].id }));

    // A committed change reaches the list without asking.
    const History image
        = insertHistory(*db, ContentType::Image, "picture", {}, QDateTime::fromSecsSinceEpoch(2'000'000, Qt::UTC));
    ASSERT_TRUE(waitForRows(list(), 4));
    EXPECT_EQ(shownIDs().first(), image.id);

    Shared<QString>(selectedListKey).set(QStringLiteral("Image"));
    ASSERT_TRUE(waitForRows(list(), 1));
    Shared<QString>(selectedListKey).set(QStringLiteral("History"));
    ASSERT_TRUE(waitForRows(list(), 4));

    db->write([](Database& d) { d.execute(QStringLiteral("UPDATE histories SET createdAt = 3000000 - copiedAt")); });
    Shared<HistorySortOrder>(historiesSortOrderKey).set(HistorySortOrder::DateCreated);
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return shownIDs().first() == histories[2].id && shownIDs().last() == image.id; }));

    // A search too short for the search index, answered from the held texts, follows changes as well.
    Shared<QString>(mainWindowSearchQueryKey).set(QStringLiteral("CT"));
    ASSERT_TRUE(waitForRows(list(), 1));
    const History pact
        = insertHistory(*db, ContentType::PlainText, "pact", {}, QDateTime::fromSecsSinceEpoch(2'100'000, Qt::UTC));
    ASSERT_TRUE(waitForRows(list(), 2));
    EXPECT_EQ(shownIDs(), QList<QUuid>({ pact.id, image.id }));
}

TEST_F(HistoryListTest, ASortOrLoadScrollsBackToTheTop)
{
    addTexts(200);
    ASSERT_TRUE(waitForRows(list(), 200));
    list().tableView()->scrollToBottom();
    ASSERT_GT(list().tableView()->verticalScrollBar()->value(), 0);
    Shared<HistorySortOrder>(historiesSortOrderKey).set(HistorySortOrder::DateCreated);
    EXPECT_EQ(list().tableView()->verticalScrollBar()->value(), 0);
}

// Only a change of what is listed scrolls to the top: hiding, minimising and showing the window apply the latest
// rows where the user left the list.
TEST_F(HistoryListTest, HidingAndShowingTheWindowKeepsTheScrollPositionAndTheSelection)
{
    addTexts(200);
    insertHistory(*db, ContentType::Image, "picture", {}, QDateTime::fromSecsSinceEpoch(3'000'000, Qt::UTC));
    ASSERT_TRUE(waitForRows(list(), 201));
    Shared<QString>(selectedListKey).set(QStringLiteral("PlainText"));
    Shared<HistorySortOrder>(historiesSortOrderKey).set(HistorySortOrder::DateCreated);
    Shared<QString>(mainWindowSearchQueryKey).set(QStringLiteral("h1"));
    ASSERT_TRUE(waitForRows(list(), 111));
    Shared<QString>(mainWindowSearchQueryKey).set(QString());
    ASSERT_TRUE(waitForRows(list(), 200));

    HistoryTableView& table = *list().tableView();
    const QModelIndex chosen = list().model()->index(150);
    table.selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.scrollTo(chosen);
    const int scrolled = table.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QUuid chosenID = list().model()->idAt(150);

    for (const bool visible : { false, true, false, true }) {
        Shared<bool>(isMainWindowVisibleKey).set(visible);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(table.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(selected(), QList<int>({ 150 }));
    EXPECT_EQ(list().model()->idAt(150), chosenID);
}

TEST_F(HistoryListTest, RowsAreReadOnlyForTheRowsShownAndAsTheUserScrolls)
{
    addTexts(3000);
    ASSERT_TRUE(waitForRows(list(), 3000));
    ASSERT_TRUE(waitForContent(list(), 0));
    HistoryListModel& model = *list().model();
    const auto loaded = [&](int row) { return model.hasRowContent(model.idAt(row)); };
    EXPECT_FALSE(loaded(1500));
    EXPECT_FALSE(loaded(2999));
    int loadedCount = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        loadedCount += loaded(row) ? 1 : 0;
    }
    EXPECT_LT(loadedCount, 100);

    list().tableView()->scrollToBottom();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return loaded(2999); }));
    EXPECT_FALSE(loaded(1500));
    EXPECT_EQ(model.rowContent(2999)->history.title, QStringLiteral("h2999"));
}

// A copy made while the list shows is drawn whole the first time: its row's content comes in with its entry,
// rather than being loaded once the row has been drawn empty.
TEST_F(HistoryListTest, ACopyMadeWhileTheListShowsComesInWithItsRowContent)
{
    addTexts(3);
    ASSERT_TRUE(waitForRows(list(), 3));
    HistoryListModel& model = *list().model();
    QList<bool> cameWithContent;
    QObject receiver;
    QObject::connect(
        &model, &QAbstractItemModel::rowsInserted, &receiver, [&](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row) {
                cameWithContent.append(model.hasRowContent(model.idAt(row)));
            }
        });
    const History copy = addTexts(1, QStringLiteral("copy ")).front();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model.rowOf(copy.id) >= 0; }));
    EXPECT_EQ(cameWithContent, QList<bool>{ true });
    EXPECT_EQ(model.rowContent(model.rowOf(copy.id))->history.title, copy.title);
}

TEST_F(HistoryListTest, OnlyAnEmptyTitleSaysNoPreviewATitleOfSpacesShowsAnEmptyLabel)
{
    ActionsTest::insertHistory(
        *db, ContentType::Data, QString(), {}, QDateTime::fromSecsSinceEpoch(1'000'010, Qt::UTC));
    ActionsTest::insertHistory(
        *db, ContentType::PlainText, QStringLiteral(" \n\n \t"), {}, QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC));
    ASSERT_TRUE(waitForRows(list(), 2));
    ASSERT_TRUE(waitForContent(list(), 0) && waitForContent(list(), 1));
    EXPECT_TRUE(accessibleText(0).startsWith(u"No Preview, ")) << accessibleText(0).toStdString();
    EXPECT_TRUE(accessibleText(1).startsWith(u", Plain Text")) << accessibleText(1).toStdString();

    // Drawn: the first line of the text is blank in the row of spaces, not in the row that says "No Preview".
    HistoryTableView& table = *list().tableView();
    const QImage shown = table.viewport()->grab().toImage();
    const auto blankFirstLine = [&](int row) {
        const QRect rect = table.visualRect(list().model()->index(row));
        const QRect line(rect.left() + HistoryListRowDelegate::stripEnd + 8, rect.top() + 8, 120,
            QFontMetrics(table.font()).height());
        const QColor background = shown.pixelColor(line.topLeft());
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x) {
                if (shown.pixelColor(x, y) != background) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_FALSE(blankFirstLine(0));
    EXPECT_TRUE(blankFirstLine(1));
}

// An image's row shows its picture in place of words: a screen reader reads what it is and its size, never the
// "No Preview" its empty title would say.
TEST_F(HistoryListTest, AScreenReaderReadsAnImageRowByItsKindAndSize)
{
    HistoryMetadata metadata;
    metadata.width = 640;
    metadata.height = 480;
    metadata.uti = QString(PasteboardType::png);
    const History image = ActionsTest::insertHistory(*db, ContentType::Image, QString(),
        { { QString(PasteboardType::png), ImageFixtures::pngBytes(640, 480) } },
        QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC), std::nullopt, metadata);
    ASSERT_TRUE(waitForRows(list(), 1));
    ASSERT_TRUE(waitForContent(list(), 0));
    QAccessible::setActive(true);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list().tableView());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->childCount(), 1);
    const QString name = table->child(0)->text(QAccessible::Name);
    QAccessible::setActive(false);
    EXPECT_TRUE(name.startsWith(typeDescription(image) + QStringLiteral(", 640 \u00D7 480, "))) << name.toStdString();
    EXPECT_FALSE(name.contains(noPreviewText())) << name.toStdString();
}

// A hidden window goes on following the histories but keeps its rows as they were; shown again, it shows the
// copies made meanwhile the moment it appears, without reading the histories again first, beside the rows it
// kept, whose selection stays.
TEST_F(HistoryListTest, CopiesMadeWhileTheWindowIsHiddenAreListedTheMomentItShowsAgain)
{
    const auto followed = [&](const QList<QUuid>& listed, const QList<QUuid>& gone) {
        return TestSupport::waitUntil([&] {
            QSet<QUuid> held;
            for (const HistoryListEntry& entry : list().query().listed()) {
                held.insert(entry.id);
            }
            return std::all_of(listed.begin(), listed.end(), [&](const QUuid& id) { return held.contains(id); })
                && std::none_of(gone.begin(), gone.end(), [&](const QUuid& id) { return held.contains(id); });
        });
    };
    const QList<History> before = addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    HistoryTableView& table = *list().tableView();
    table.selectionModel()->select(list().model()->index(1), QItemSelectionModel::ClearAndSelect);
    const QUuid chosen = list().model()->idAt(1);
    Shared<bool>(isMainWindowVisibleKey).set(false);
    const QList<History> later = addTexts(3, QStringLiteral("later "));
    ASSERT_TRUE(followed({ later[0].id, later[1].id, later[2].id }, {}));
    EXPECT_EQ(list().model()->rowCount(), 2);

    Shared<bool>(isMainWindowVisibleKey).set(true);
    EXPECT_EQ(list().model()->rowCount(), 5);
    for (const History& history : before + later) {
        EXPECT_GE(list().model()->rowOf(history.id), 0) << history.title.toStdString();
    }
    EXPECT_EQ(selected(), QList<int>{ list().model()->rowOf(chosen) });

    // And again, with a copy removed meanwhile.
    Shared<bool>(isMainWindowVisibleKey).set(false);
    db->write([&](Database& d) { deleteHistoriesIgnoringErrors(d, QList<QUuid>{ later[0].id }); });
    const History last = addTexts(1, QStringLiteral("last ")).front();
    ASSERT_TRUE(followed({ last.id }, { later[0].id }));
    EXPECT_EQ(list().model()->rowOf(last.id), -1);
    Shared<bool>(isMainWindowVisibleKey).set(true);
    EXPECT_GE(list().model()->rowOf(last.id), 0);
    EXPECT_EQ(list().model()->rowOf(later[0].id), -1);
    EXPECT_EQ(list().model()->rowCount(), 5);
}

TEST_F(HistoryListTest, RelativeDatesOfVisibleRowsRefreshWhileARowIsSelectedButNotWhileAMenuIsOpen)
{
    TestClock clock(1'000'030); // h0 was copied 10 s ago
    addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    ASSERT_TRUE(waitForContent(list(), 0) && waitForContent(list(), 1));
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("now")));

    clock.advance(3min);
    list().updateVisibleRowsForRelativeDates();
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("3 minutes ago"))) << accessibleText(0).toStdString();

    // The selected row and the others are re-told; the selection and the current row stay.
    clock.advance(2min);
    list().tableView()->setCurrentIndex(list().model()->index(1));
    ASSERT_EQ(selected(), QList<int>({ 1 }));
    list().updateVisibleRowsForRelativeDates();
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("5 minutes ago"))) << accessibleText(0).toStdString();
    EXPECT_TRUE(accessibleText(1).endsWith(QStringLiteral("5 minutes ago"))) << accessibleText(1).toStdString();
    EXPECT_EQ(selected(), QList<int>({ 1 }));
    EXPECT_EQ(list().tableView()->currentIndex().row(), 1);

    // While a context menu is open for a row, the refresh repaints nothing.
    clock.advance(2min);
    list().targets().setClickedRow(0);
    QSignalSpy repainted(list().model(), &QAbstractItemModel::dataChanged);
    list().updateVisibleRowsForRelativeDates();
    EXPECT_EQ(repainted.count(), 0);

    list().targets().setClickedRow(-1);
    list().updateVisibleRowsForRelativeDates();
    EXPECT_GT(repainted.count(), 0);
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("7 minutes ago")));
}

// A row scrolled out of view misses the minute's refresh: scrolled back, it tells its date from the clock of
// the moment it is painted, not from when its content arrived.
TEST_F(HistoryListTest, ARowsRelativeDateIsToldFromTheClockWhenItIsPainted)
{
    TestClock clock(1'000'030);
    addTexts(1);
    ASSERT_TRUE(waitForRows(list(), 1));
    ASSERT_TRUE(waitForContent(list(), 0));
    HistoryTableView& table = *list().tableView();
    const auto painted = [&] {
        const QRect rect = table.visualRect(list().model()->index(0));
        return table.viewport()->grab(rect).toImage();
    };
    const QImage now = painted();
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("now")));

    clock.advance(30min); // no refresh in between
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("30 minutes ago"))) << accessibleText(0).toStdString();
    const QImage later = painted();
    EXPECT_NE(later, now);
    clock.advance(1s);
    EXPECT_EQ(painted(), later) << "the same date is drawn the same way";
}

// A row shows when its history was last copied: a paste sets that date, in every order, and so does the window
// opened again.
TEST_F(HistoryListTest, APastedRowShowsTheDateOfThePaste)
{
    TestClock clock(1'000'030);
    const QList<History> histories = addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    ASSERT_TRUE(waitForContent(list(), 0) && waitForContent(list(), 1));
    const auto dateOf = [&](const QUuid& id) {
        const int row = list().model()->rowOf(id);
        return row < 0 || !waitForContent(list(), row) ? QString() : accessibleText(row);
    };
    EXPECT_TRUE(dateOf(histories[1].id).endsWith(QStringLiteral("now")));

    clock.advance(26min);
    list().updateVisibleRowsForRelativeDates();
    ASSERT_TRUE(dateOf(histories[1].id).endsWith(QStringLiteral("26 minutes ago")));
    ASSERT_TRUE(copyToPasteboard(*db, { histories[1] }, pasteboard, Persistence::shared()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->idAt(0) == histories[1].id; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return dateOf(histories[1].id).endsWith(QStringLiteral("now")); }))
        << dateOf(histories[1].id).toStdString();

    // Sorted by the date created, the row stays where it was and still shows when it was copied.
    Shared<HistorySortOrder>(historiesSortOrderKey).set(HistorySortOrder::DateCreated);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->idAt(0) == histories[0].id; }));
    clock.advance(3min);
    ASSERT_TRUE(copyToPasteboard(*db, { histories[0], histories[1] }, pasteboard, Persistence::shared()));
    for (const History& history : histories) {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return dateOf(history.id).endsWith(QStringLiteral("now")); }))
            << dateOf(history.id).toStdString();
    }

    // Hidden and shown again.
    Shared<bool>(isMainWindowVisibleKey).set(false);
    clock.advance(5min);
    ASSERT_TRUE(copyToPasteboard(*db, { histories[1] }, pasteboard, Persistence::shared()));
    Shared<bool>(isMainWindowVisibleKey).set(true);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return dateOf(histories[1].id).endsWith(QStringLiteral("now")); }))
        << dateOf(histories[1].id).toStdString();
    EXPECT_TRUE(dateOf(histories[0].id).endsWith(QStringLiteral("5 minutes ago")))
        << dateOf(histories[0].id).toStdString();
}

// A row that left the list (a search, a filter, the snippets shown) and comes back after its history was pasted
// meanwhile is only told of a row coming in, not of a change: what it shows is still that of the paste, also once the
// window has been hidden and shown again. Where the list still shows a row, a history pasted after it and shown
// with its new date tells that the list has had the first paste.
TEST_F(HistoryListTest, ARowPastedWhileOutOfTheListComesBackWithTheDateOfThePaste)
{
    struct Case {
        const char* name;
        std::function<void()> leave; // the list no longer shows "h1"
        std::function<void()> comeBack;
        const char* shownMeanwhile; // the title of a row the list shows meanwhile; none when it shows no history
    };
    const Case cases[] = {
        { "a search hides it", [] { Shared<QString>(mainWindowSearchQueryKey).set(QStringLiteral("h0")); },
            [] { Shared<QString>(mainWindowSearchQueryKey).set(QString()); }, "h0" },
        { "a filter leaves it out", [] { Shared<QString>(selectedListKey).set(QStringLiteral("Link")); },
            [] { Shared<QString>(selectedListKey).set(QStringLiteral("History")); }, "https://example.org/" },
        { "the snippets show", [] { Shared<QString>(selectedListKey).set(QStringLiteral("Snippets")); },
            [] { Shared<QString>(selectedListKey).set(QStringLiteral("History")); }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        db = makeTestDatabase();
        SetUp();
        TestClock clock(1'000'030);
        QList<History> histories = addTexts(2);
        histories.append(insertHistory(*db, ContentType::URL, QStringLiteral("https://example.org/"),
            { { text, "https://example.org/" } }, QDateTime::fromSecsSinceEpoch(999'000, Qt::UTC)));
        ASSERT_TRUE(waitForRows(list(), 3));
        ASSERT_TRUE(waitForContent(list(), 0) && waitForContent(list(), 1));
        const auto dateOf = [&](const QUuid& id) {
            const int row = list().model()->rowOf(id);
            return row < 0 || !waitForContent(list(), row) ? QString() : accessibleText(row);
        };
        const History& pasted = histories[1];
        clock.advance(26min);
        ASSERT_TRUE(dateOf(pasted.id).endsWith(QStringLiteral("26 minutes ago")));

        c.leave();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->rowOf(pasted.id) < 0; }));
        ASSERT_TRUE(copyToPasteboard(*db, { pasted }, pasteboard, Persistence::shared()));
        if (c.shownMeanwhile) {
            const auto shown = std::find_if(histories.cbegin(), histories.cend(),
                [&](const History& history) { return history.title == QLatin1String(c.shownMeanwhile); });
            clock.advance(1s);
            ASSERT_TRUE(copyToPasteboard(*db, { *shown }, pasteboard, Persistence::shared()));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return dateOf(shown->id).endsWith(QStringLiteral("now")); }));
        }
        c.comeBack();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->rowOf(pasted.id) >= 0; }));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return dateOf(pasted.id).endsWith(QStringLiteral("now")); }))
            << dateOf(pasted.id).toStdString();

        Shared<bool>(isMainWindowVisibleKey).set(false);
        Shared<bool>(isMainWindowVisibleKey).set(true);
        ASSERT_TRUE(waitForRows(list(), 3));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return dateOf(pasted.id).endsWith(QStringLiteral("now")); }))
            << dateOf(pasted.id).toStdString();
    }
}

TEST_F(HistoryListTest, RelativeDatesRefreshWhileAWindowOfTheProgramIsActive)
{
    TestClock clock(1'000'030);
    addTexts(1);
    ASSERT_TRUE(waitForRows(list(), 1));
    ASSERT_TRUE(waitForContent(list(), 0));
    list().setFocusWindow(nullptr); // the program has no active window
    EXPECT_FALSE(list().isRefreshingRelativeDates());
    clock.advance(2min);
    list().setFocusWindow(list().windowHandle()); // a window became active: one refresh at once
    EXPECT_TRUE(list().isRefreshingRelativeDates());
    EXPECT_TRUE(accessibleText(0).endsWith(QStringLiteral("2 minutes ago")));
    list().setFocusWindow(nullptr);
    EXPECT_FALSE(list().isRefreshingRelativeDates());
}

TEST_F(HistoryListTest, SelectsAHistoryByRequestWhenTheListShowsIt)
{
    const QList<History> histories = addTexts(5);
    ASSERT_TRUE(waitForRows(list(), 5));
    list().tableView()->selectAll();

    list().selectHistoryIfPossible({ QStringLiteral("History"), histories[3].id });
    EXPECT_EQ(selected(), QList<int>{ 3 });

    emit requests.shouldSelectHistory({ QStringLiteral("History"), histories[1].id });
    EXPECT_EQ(selected(), QList<int>{ 1 });

    // A history the search hides is not selected, neither now nor once the search is cleared.
    Shared<QString>(mainWindowSearchQueryKey).set(QStringLiteral("h4"));
    ASSERT_TRUE(waitForRows(list(), 1));
    list().selectHistoryIfPossible({ QStringLiteral("History"), histories[2].id });
    EXPECT_TRUE(selected().isEmpty());
    Shared<QString>(mainWindowSearchQueryKey).set(QString());
    ASSERT_TRUE(waitForRows(list(), 5));
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(HistoryListTest, ALinksSelectionSwitchesToTheHistoryListThenSelects)
{
    const QList<History> histories = addTexts(3);
    Shared<QString>(selectedListKey).set(QStringLiteral("Image"));
    list();
    Shared<std::optional<QString>>(selectedHistoryIDKey).set(UUIDText::uppercase(histories[2].id));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return selected() == QList<int>{ 2 }; }));
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("History"));
}

// Whatever keeps the rows from being shown when the request comes, the request waits for them; nothing but the
// rows arriving ends the wait (no timer stands in for it).
TEST_F(HistoryListTest, ARequestMadeBeforeTheRowsAreShownSelectsOnceTheyAre)
{
    struct Case {
        const char* name;
        std::function<QUuid(const QList<History>&)> prepare; // returns the history to ask for
        std::function<void()> showRows;
    };
    const Case cases[] = {
        { "the query has not answered",
            [&](const QList<History>& histories) {
                list();
                return histories[1].id;
            },
            [] {} },
        { "the window is hidden",
            [&](const QList<History>& histories) {
                EXPECT_TRUE(waitForRows(list(), 3));
                Shared<bool>(isMainWindowVisibleKey).set(false);
                return histories[0].id;
            },
            [] { Shared<bool>(isMainWindowVisibleKey).set(true); } },
        { "the window shows the snippets",
            [&](const QList<History>& histories) {
                Shared<QString>(selectedListKey).set(QStringLiteral("Snippets"));
                EXPECT_TRUE(waitForRows(list(), 0));
                return histories[2].id;
            },
            [] { Shared<QString>(selectedListKey).set(QStringLiteral("History")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        db = makeTestDatabase();
        SetUp();
        const QList<History> histories = addTexts(3);
        const QUuid id = c.prepare(histories);
        list().selectHistoryIfPossible({ QStringLiteral("History"), id });
        EXPECT_TRUE(selected().isEmpty());
        c.showRows();
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            const QList<int> rows = selected();
            return rows.size() == 1 && list().model()->idAt(rows.first()) == id;
        }));
    }
}

// A large history shows its first screen before every entry is read; the title counts every history meanwhile,
// and a request for a history further down waits for the rest instead of being dropped.
TEST_F(HistoryListTest, TheFirstRowsShowFirstAndARequestWaitsForTheRest)
{
    QList<History::Draft> drafts;
    for (int i = 0; i < 5000; ++i) {
        drafts.append(datedHistoryDraft(QStringLiteral("h%1").arg(i), {}, ContentType::PlainText, 1000 + i, 1000 + i));
    }
    db->write([&](Database& d) { insertDrafts(d, drafts); });
    QList<std::pair<int, qint64>> shown; // rows in the model, count told
    HistoryListViewController& controller = list();
    QObject::connect(&controller, &HistoryListViewController::itemCountChanged, [&](qint64 count) {
        shown.append({ controller.model()->rowCount(), count });
    });
    controller.selectHistoryIfPossible({ QStringLiteral("History"), *drafts.first().id });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected().size() == 1; }));
    EXPECT_EQ(controller.model()->idAt(selected().first()), *drafts.first().id);
    EXPECT_EQ(controller.model()->rowCount(), 5000);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.first().first, 5000) << "the first rows were shown on their own";
    for (const auto& [rows, count] : std::as_const(shown)) {
        EXPECT_EQ(count, 5000);
    }
}

TEST_F(HistoryListTest, TypingWritesTheSearchOnceAfterAPause)
{
    list();
    int writes = 0;
    QString written;
    const ObservationToken token = observe([&] {
        written = Shared<QString>(mainWindowSearchQueryKey).get();
        ++writes;
    });
    list().setSearchText(QStringLiteral("a"));
    list().setSearchText(QStringLiteral("ab"));
    list().setSearchText(QStringLiteral("abc"));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return writes == 2; }));
    TestSupport::spin(HistoryListViewController::searchDelay * 2);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(written, QStringLiteral("abc"));
}

// Up and Down move; Ctrl+N and Ctrl+P are not the list's keys (Ctrl+N is the window's New Snippet).
TEST_F(HistoryListTest, KeysMoveTheSelectionOpenAndCopy)
{
    const QList<History> histories = addTexts(3);
    ASSERT_TRUE(waitForRows(list(), 3));
    list().tableView()->setFocus();
    list().tableView()->setCurrentIndex(list().model()->index(0));

    sendKey(Qt::Key_Down);
    EXPECT_EQ(selected(), QList<int>{ 1 });
    sendKey(Qt::Key_Down);
    sendKey(Qt::Key_Down); // the last row stays
    EXPECT_EQ(selected(), QList<int>{ 2 });
    sendKey(Qt::Key_Up);
    EXPECT_EQ(selected(), QList<int>{ 1 });
    sendKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(selected(), QList<int>{ 1 });
    sendKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(selected(), QList<int>{ 1 });

    sendKey(Qt::Key_Return);
    ASSERT_TRUE(waitForWrites(1));
    EXPECT_EQ(pasteboard.writes().first().first().string(ActionsTest::text), QStringLiteral("h1"));
    EXPECT_TRUE(pasteboard.writes().first().first().hasType(ActionsTest::transient));
}

// Whatever moved the selection (the list's keys, the search field, a link), Shift+arrow and Shift+click extend
// from the row it moved to, not from the row clicked before.
TEST_F(HistoryListTest, ShiftExtendsFromTheRowTheSelectionWasMovedTo)
{
    const QList<History> histories = addTexts(10);
    ASSERT_TRUE(waitForRows(list(), 10));
    HistoryTableView& table = *list().tableView();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        table.scrollTo(list().model()->index(row));
        const QRect rect = table.visualRect(list().model()->index(row));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, QPoint(rect.center().x(), rect.center().y()));
    };
    const auto searchFieldUp = [&] { list().selectPreviousRow(); };
    struct Case {
        const char* name;
        std::function<void()> move;
        std::function<void()> extend;
        QList<int> expected;
    };
    const Case cases[] = {
        { "Up twice, Shift+Up",
            [&] {
                sendKey(Qt::Key_Up);
                sendKey(Qt::Key_Up);
            },
            [&] { sendKey(Qt::Key_Up, Qt::ShiftModifier); }, { 5, 6 } },
        { "Down, Shift+Up", [&] { sendKey(Qt::Key_Down); }, [&] { sendKey(Qt::Key_Up, Qt::ShiftModifier); }, { 8, 9 } },
        { "the search field's Up twice, Shift+click",
            [&] {
                searchFieldUp();
                searchFieldUp();
            },
            [&] { click(4, Qt::ShiftModifier); }, { 4, 5, 6 } },
        { "a link's selection, Shift+Down",
            [&] {
                list().selectHistoryIfPossible({ QStringLiteral("History"), histories[3].id });
            },
            [&] { sendKey(Qt::Key_Down, Qt::ShiftModifier); }, { 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(8, Qt::NoModifier);
        ASSERT_EQ(selected(), QList<int>{ 8 });
        c.move();
        c.extend();
        EXPECT_EQ(selected(), c.expected);
    }
}

// Deleted rows leave the row that took the first one's place selected, so that the keys go on acting; the
// last rows leave the new last one; a selection the deletion did not take is kept.
TEST_F(HistoryListTest, DeletingSelectsTheRowThatTookTheDeletedRowsPlace)
{
    addTexts(5);
    ASSERT_TRUE(waitForRows(list(), 5));
    HistoryTableView& table = *list().tableView();
    const auto deleteRows = [&](const QList<int>& rows, int remaining) {
        table.clearSelection();
        for (const int row : rows) {
            table.selectionModel()->select(list().model()->index(row), QItemSelectionModel::Select);
        }
        list().perform(HistoryVerb::Delete);
        return waitForRows(list(), remaining);
    };
    ASSERT_TRUE(deleteRows({ 1, 2 }, 3)); // h0 h3 h4 are left
    EXPECT_EQ(selected(), QList<int>{ 1 });
    EXPECT_EQ(list().model()->idAt(1), list().model()->idAt(table.currentIndex().row()));
    sendKey(Qt::Key_Down);
    EXPECT_EQ(selected(), QList<int>{ 2 });

    ASSERT_TRUE(deleteRows({ 2 }, 2));
    EXPECT_EQ(selected(), QList<int>{ 1 });

    // A row deleted from its row button while another row is selected: the selection stays where it was.
    table.clearSelection();
    table.selectionModel()->select(list().model()->index(0), QItemSelectionModel::Select);
    const QUuid kept = list().model()->idAt(0);
    list().interaction().performRowButton(1, 1); // the second button of a text's row: Delete
    ASSERT_TRUE(waitForRows(list(), 1));
    EXPECT_EQ(selected(), QList<int>{ 0 });
    EXPECT_EQ(list().model()->idAt(0), kept);

    ASSERT_TRUE(deleteRows({ 0 }, 0));
    EXPECT_TRUE(selected().isEmpty());
}

// At the history limit each copy adds a row at the top and trims the oldest at the bottom: the selection stays on
// its record, and with the same rows around it the toolbar is not validated again on every copy. A copy that grows
// the list, or trims the selected row, is told.
TEST_F(HistoryListTest, ACopyThatTrimsTheOldestKeepsTheSelectionOnItsRecord)
{
    const QList<History> histories = addTexts(4);
    ASSERT_TRUE(waitForRows(list(), 4));
    HistoryTableView& table = *list().tableView();
    table.selectionModel()->select(list().model()->index(1), QItemSelectionModel::ClearAndSelect);
    QSignalSpy told(&list(), &HistoryListViewController::selectionChanged);
    const auto copyTrimming = [&](const QString& title, const std::optional<History>& oldest, int seconds) {
        History::Draft copy = ActionsTest::datedHistoryDraft(title, {}, ContentType::Image, seconds, seconds);
        db->write([&](Database& d) {
            insertDrafts(d, QList<History::Draft>{ copy });
            if (oldest) {
                deleteHistoriesIgnoringErrors(d, { *oldest });
            }
        });
        return *copy.id;
    };

    const QUuid image = copyTrimming(QStringLiteral("picture"), histories[3], 2'000'000);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->idAt(0) == image; }));
    EXPECT_EQ(shownIDs(), QList<QUuid>({ image, histories[0].id, histories[1].id, histories[2].id }));
    EXPECT_EQ(selected(), QList<int>{ 2 });
    EXPECT_EQ(list().model()->traitsAt(2).kind, ContentType::PlainText);
    EXPECT_EQ(list().model()->traitsAt(0).kind, ContentType::Image);
    EXPECT_EQ(told.count(), 0);

    const QUuid grown = copyTrimming(QStringLiteral("another"), std::nullopt, 2'000'010);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->idAt(0) == grown; }));
    EXPECT_GT(told.count(), 0);
    EXPECT_EQ(selected(), QList<int>{ 3 });

    told.clear();
    table.selectionModel()->select(list().model()->index(4), QItemSelectionModel::ClearAndSelect);
    told.clear();
    copyTrimming(QStringLiteral("third"), histories[2], 2'000'020);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->rowOf(histories[2].id) < 0; }));
    EXPECT_GT(told.count(), 0) << "the selected row went";
}

TEST_F(HistoryListTest, PreviewOpensBesideTheRowTogglesAndFollowsTheSelection)
{
    addTexts(3);
    ASSERT_TRUE(waitForRows(list(), 3));
    list().tableView()->setCurrentIndex(list().model()->index(0));
    HistoryListPreviewPresenter& preview = list().preview();

    sendKey(Qt::Key_Space, Qt::ShiftModifier);
    TestSupport::spin(100ms);
    EXPECT_FALSE(preview.isShown());

    sendKey(Qt::Key_Space);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return preview.isShown(); }));
    EXPECT_EQ(preview.shownRow(), 0);
    EXPECT_EQ(PreviewCache::mainWindow().count(), 1);

    sendKey(Qt::Key_Down);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return preview.isShown() && preview.shownRow() == 1; }));

    sendKey(Qt::Key_Space); // the same row: closes
    EXPECT_FALSE(preview.isShown());
    sendKey(Qt::Key_Escape); // nothing to close: the list's own handling
    EXPECT_FALSE(preview.isShown());
}

// A copy date that arrives while a preview is open moves the history to the top: the preview is still that
// history's, so asking again for it closes it rather than opening another.
TEST_F(HistoryListTest, APreviewStaysWithItsHistoryWhenACopyMovesIt)
{
    addTexts(3);
    ASSERT_TRUE(waitForRows(list(), 3));
    list().tableView()->setCurrentIndex(list().model()->index(1));
    const QUuid previewed = list().model()->idAt(1);
    HistoryListPreviewPresenter& preview = list().preview();
    sendKey(Qt::Key_Space);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return preview.isShown() && preview.shownRow() == 1; }));

    History copied;
    copied.id = previewed;
    db->write([&](Database& d) { setCopiedAtToNow(d, { copied }); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list().model()->idAt(0) == previewed; }));
    EXPECT_EQ(preview.shownRow(), 0);
    EXPECT_EQ(list().tableView()->currentIndex().row(), 0);

    sendKey(Qt::Key_Space);
    EXPECT_FALSE(preview.isShown());
}

TEST_F(HistoryListTest, AClickInTheIconStripOpensThePreviewOnlyInsideIt)
{
    addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 2));
    HistoryListPreviewPresenter& preview = list().preview();
    struct Case {
        int x;
        bool opens;
    };
    for (const Case c :
        { Case{ HistoryListRowDelegate::stripStart, false }, Case{ HistoryListRowDelegate::stripStart + 1, true },
            Case{ HistoryListRowDelegate::stripEnd, true }, Case{ HistoryListRowDelegate::stripEnd + 1, false } }) {
        SCOPED_TRACE(c.x);
        preview.dismiss();
        clickAt(0, c.x);
        if (c.opens) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return preview.isShown(); }));
            EXPECT_EQ(preview.preferredEdge(), std::optional<Qt::Edge>(Qt::LeftEdge));
        } else {
            TestSupport::spin(100ms);
            EXPECT_FALSE(preview.isShown());
        }
    }
}

TEST_F(HistoryListTest, DropsFromOtherProgramsAreRecordedUnlessMarkedSecretOrTransient)
{
    list();
    const auto plain = droppedText(QStringLiteral("dropped words"));
    ASSERT_TRUE(list().tableView()->model());
    HistoryTableViewHandler& handler = list().interaction();
    EXPECT_TRUE(handler.historyTableAcceptsDrop(*plain));
    EXPECT_TRUE(handler.historyTableDrop(*plain));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.first().first().string(ActionsTest::text), QStringLiteral("dropped words"));

    for (const QString& marker : { QString(PasteboardType::concealed), QString(PasteboardType::transient),
             QString(PasteboardType::passwordManagerHint) }) {
        SCOPED_TRACE(marker.toStdString());
        const auto secret = droppedText(QStringLiteral("hunter2"), { marker });
        EXPECT_FALSE(handler.historyTableAcceptsDrop(*secret));
        EXPECT_FALSE(handler.historyTableDrop(*secret));
    }
    EXPECT_EQ(drops.size(), 1);

    dropsRecorded = false; // the capture cannot take it (no database): the drop is refused
    EXPECT_FALSE(handler.historyTableDrop(*plain));
}

TEST_F(HistoryListTest, DropsAreTakenOfImagesTextFilesRichTextLinksAndColoursOnly)
{
    HistoryTableViewHandler& handler = list().interaction();
    struct Case {
        QStringList formats;
        bool accepted;
    };
    const Case cases[] = {
        { { QStringLiteral("image/png") }, true },
        { { QStringLiteral("image/jpeg") }, true },
        { { QStringLiteral("image/tiff") }, true },
        { { QStringLiteral("image/heic") }, true },
        { { QStringLiteral("image/x-icns") }, true },
        { { QStringLiteral("text/plain") }, true },
        { { QStringLiteral("text/plain;charset=utf-8") }, true },
        { { QStringLiteral("text/uri-list") }, true },
        { { QStringLiteral("text/x-moz-url") }, true },
        { { QStringLiteral("text/rtf") }, true },
        { { QStringLiteral("application/rtf") }, true },
        { { QStringLiteral("application/x-color") }, true },
        { { QStringLiteral("text/html"), QStringLiteral("application/x-qt-image") }, false },
        { { QStringLiteral("image/gif") }, false },
        { { QStringLiteral("application/x-kde-cutselection"), QStringLiteral("application/octet-stream") }, false },
        { { QStringLiteral("text/html"), QStringLiteral("image/png") }, true },
    };
    for (const Case& c : cases) {
        QMimeData data;
        for (const QString& format : c.formats) {
            data.setData(format, QByteArrayLiteral("x"));
        }
        EXPECT_EQ(handler.historyTableAcceptsDrop(data), c.accepted) << c.formats.join(u' ').toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(handler.historyTableDrop(data));
        }
    }
    EXPECT_TRUE(drops.isEmpty()) << "refused drops are never read";
}

TEST_F(HistoryListTest, OnlyAHistoryOfOneItemDragsOutWithItsSource)
{
    const History single = insertHistory(*db, ContentType::PlainText, "one", { { ActionsTest::text, "one" } });
    const History several = insertHistory(
        *db, ContentType::PlainText, "two", { { ActionsTest::text, "first", 0 }, { ActionsTest::text, "second", 1 } });
    db->write([&](Database& d) {
        App::Draft app;
        app.id = QUuid::createUuid();
        app.bundleIdentifier = QStringLiteral("org.example.Editor");
        app.name = QStringLiteral("Editor");
        insertDrafts(d, QList<App::Draft>{ app });
        d.execute(QStringLiteral("UPDATE histories SET appID = ? WHERE id = ?"),
            { SqlValue(UUIDText::lowercase(*app.id)), SqlValue(UUIDText::lowercase(single.id)) });
    });
    ASSERT_TRUE(waitForRows(list(), 2));
    HistoryTableView& table = *list().tableView();
    const auto drag = [&](const History& history) {
        TestSupport::DragCatcher catcher(table);
        const QRect row = table.visualRect(list().model()->indexOf(history.id));
        catcher.pressAndMove(QPoint(row.left() + 150, row.top() + 4));
        finishBackgroundWork();
        if (catcher.drags() == 0) {
            catcher.release();
        }
        return catcher.carried();
    };
    const std::optional<QMap<QString, QByteArray>> dragged = drag(single);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->value(QStringLiteral("text/plain")), QByteArray("one"));
    EXPECT_EQ(dragged->value(PasteboardType::source), QByteArray("org.example.Editor"));
    EXPECT_FALSE(dragged->contains(PasteboardType::transient));
    EXPECT_FALSE(drag(several)) << "a history of two items";
}

// The list can go (its window closes, the program quits) while its rows load: a load that ends after the
// model and the folders it was given are gone reads its own copies of them, and what it made is dropped.
TEST(HistoryListModel, ALoadThatEndsAfterTheListAndItsFoldersAreGoneIsDropped)
{
    const auto db = makeTestDatabase();
    const History image = insertHistory(*db, ContentType::Image, QString(),
        { { ActionsTest::png, ImageFixtures::pngBytes(300, 100), 0, /*asAsset*/ true } });
    auto persistence = std::make_unique<Persistence>(AppPaths::dataDirectory(), AppPaths::sharedImagesDirectory());
    auto favicons = std::make_unique<FaviconFiles>(AppPaths::dataDirectory() + QStringLiteral("/Favicons"));
    auto model = std::make_unique<HistoryListModel>(db, *persistence, *favicons, nullptr);
    model->applyEntries({ HistoryListEntry{
        image.id, 1, HistoryTraits{ .kind = ContentType::Image }, 0, 0, HistoryRowPicture::of(image) } });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowContent(0) != nullptr; }));

    HeldDatabase held(*db);
    EXPECT_FALSE(model->thumbnail(0, 400, 1.0));
    TestSupport::spin(50ms); // the thumbnail's load starts and waits for the database
    model.reset();
    persistence.reset();
    favicons.reset();
    held.release();
    BackgroundPool::shared().waitForDone();
    TestSupport::spin(50ms); // the thumbnail reaches the main thread, where nothing takes it
}

} // namespace
