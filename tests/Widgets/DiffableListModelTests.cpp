/*
 * Checks a list model that takes whole lists of (id, revision) row identities, or row-by-row
 * edits, and turns the difference from the rows it holds into insertions, removals, moves, content
 * changes or a single layout change, while keeping its id-to-row lookup in step. Rows are written
 * as letters, so a string reads as a list, and letters() turns the model's snapshot back into such
 * a string for comparison. A QAbstractItemModelTester watches each model for its whole life, and
 * signal spies count what each apply emits. Every case first applies its starting list, because
 * each result depends on the rows already held.
 */
#include "Widgets/DiffableListModel.h"
#include "Widgets/ItemListModel.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QListView>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

namespace {

// Rows named by one letter each; the letter's case is the revision ("a" and "A" are one record, changed; upper case
// is the larger revision).
QUuid idOf(QChar letter)
{
    // The id ends in the lower-case letter's code as two hex digits, so "a" and "A" give the same
    // id: 'b' is 0x62, so its id ends in "62".
    return QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-0000000000%1")
                                 .arg(letter.toLower().unicode(), 2, 16, QLatin1Char('0')));
}

QList<DiffableListModel::RowIdentity> rows(const QString& letters)
{
    QList<DiffableListModel::RowIdentity> result;
    for (const QChar letter : letters) {
        // Upper case is revision 1 and lower case is 0, so going from "aBc" to "abc" changes only
        // b's revision.
        result.append({ idOf(letter), letter.isUpper() ? 1u : 0u });
    }
    return result;
}

// Shows each row as the last two hex digits of its id and gives nothing for other roles; the row
// number is ignored, so what is shown follows the id wherever the row moves.
class LetterModel : public DiffableListModel {
protected:
    QVariant rowData(int, const QUuid& id, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(id.toString(QUuid::WithoutBraces).right(2)) : QVariant();
    }
};

class SnapshotTest : public ::testing::Test {
protected:
    // m_model is declared before m_tester, so the model exists when the tester attaches to it and
    // is destroyed after the tester.
    SnapshotTest()
        : m_tester(&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }

    // Inverse of rows(): parses the id's last two hex digits back into the letter and upper-cases
    // it for any nonzero revision, so a snapshot of rows("aBc") reads back as "aBc".
    QString letters() const
    {
        QString text;
        for (const auto& row : m_model.snapshot()) {
            const QChar letter = QChar(row.id.toString(QUuid::WithoutBraces).right(2).toInt(nullptr, 16));
            text += row.revision ? letter.toUpper() : letter;
        }
        return text;
    }

    LetterModel m_model;
    QAbstractItemModelTester m_tester;
};

} // namespace

TEST_F(SnapshotTest, AppliesEveryKindOfChangeByIdentity)
{
    // inserted, removed and moved are the counts the apply must report; changed names the letters
    // that must be reported changed.
    struct Case {
        const char* before;
        const char* after;
        int inserted, removed, moved;
        const char* changed;
    };
    // Expected moves are the kept rows less the longest run of them still in their old order:
    // "abcdef" to "bacfed" keeps old positions 1,0,2,5,4,3, whose longest in-order run has three
    // (0,2,3), so 6 - 3 = 3; reversing six rows keeps a run of one and moves five.
    const Case cases[] = {
        { "", "abc", 3, 0, 0, "" },
        { "abc", "", 0, 3, 0, "" },
        { "abc", "abc", 0, 0, 0, "" },
        { "abc", "xabc", 1, 0, 0, "" },
        { "abc", "abxyc", 2, 0, 0, "" },
        { "abcde", "ace", 0, 2, 0, "" },
        { "abc", "cab", 0, 0, 1, "" },
        { "abcd", "adcb", 0, 0, 2, "" },
        { "abcdef", "fedcba", 0, 0, 5, "" },
        { "abcdef", "bacfed", 0, 0, 3, "" },
        { "abc", "aBc", 0, 0, 0, "b" },
        { "abcd", "dxCa", 1, 1, 2, "c" },
        { "abc", "xyz", 3, 3, 0, "" },
        { "ab", "bAx", 1, 0, 1, "a" },
        { "abc", "xAbc", 1, 0, 0, "a" },
        { "abcd", "aBd", 0, 1, 0, "b" },
        { "abc", "Ab", 0, 1, 0, "a" },
        { "abcd", "xabc", 1, 1, 0, "" },
        { "abcdef", "axcdEy", 2, 2, 0, "e" },
        // Revisions are hashes: a changed row's may as well be smaller, in place or moved.
        { "aBc", "abc", 0, 0, 0, "b" },
        { "aBc", "cab", 0, 0, 1, "b" },
    };
    for (const Case& c : cases) {
        m_model.applySnapshot(rows(QString::fromLatin1(c.before)));
        ASSERT_EQ(letters(), QString::fromLatin1(c.before));
        QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
        QSignalSpy changedData(&m_model, &QAbstractItemModel::dataChanged);
        // The spies are created after the starting apply, so they count only this change.
        const auto changes = m_model.applySnapshot(rows(QString::fromLatin1(c.after)));
        EXPECT_EQ(letters(), QString::fromLatin1(c.after)) << c.before << " -> " << c.after;
        EXPECT_EQ(changes.inserted, c.inserted) << c.before << " -> " << c.after;
        EXPECT_EQ(changes.removed, c.removed) << c.before << " -> " << c.after;
        EXPECT_EQ(changes.moved, c.moved) << c.before << " -> " << c.after;
        QList<QUuid> changed;
        for (const auto& row : rows(QString::fromLatin1(c.changed))) {
            changed.append(row.id);
        }
        EXPECT_EQ(changes.changed, changed) << c.before << " -> " << c.after;
        // Each case has at most one changed letter, so exactly one dataChanged is expected when
        // there is one and none otherwise.
        EXPECT_EQ(changedData.count(), QString::fromLatin1(c.changed).size());
        EXPECT_EQ(resets.count(), 0);
        // After every change the id lookup and IDRole must agree with each row's position.
        for (int row = 0; row < m_model.rowCount(); ++row) {
            EXPECT_EQ(m_model.rowOf(m_model.idAt(row)), row);
            EXPECT_EQ(m_model.index(row).data(DiffableListModel::IDRole).toUuid(), m_model.idAt(row));
        }
        // Empties the model, so the next case builds its starting rows from nothing.
        m_model.applySnapshot({});
    }
}

// Each apply follows the one before, so that rows keep being found after runs added or taken away at either end,
// in the middle and between reorders.
TEST_F(SnapshotTest, EveryRowIsFoundAfterAnyChainOfApplies)
{
    // Each step starts from the one before: "xabqcd" to "pxabqc" adds p at the front and drops d
    // at the end in a single apply.
    const char* chain[] = { "abcdef", "xabcdef", "yxabcdef", "yxabcd", "xabcd", "xabqcd", "pxabqc", "xabqcd", "zxabqcd",
        "zxcd", "wzxcd", "dcxzw", "vdcxzw", "vdcxzwu", "dcxzwu", "dcx", "tdcx", "", "ab", "cab" };
    for (const char* step : chain) {
        m_model.applySnapshot(rows(QString::fromLatin1(step)));
        ASSERT_EQ(letters(), QString::fromLatin1(step));
        for (int row = 0; row < m_model.rowCount(); ++row) {
            EXPECT_EQ(m_model.rowOf(m_model.idAt(row)), row) << step;
        }
        // A listed letter missing from this step must be unknown to the lookup, even if it left
        // several steps earlier.
        for (const QChar gone : QStringLiteral("abcdefqtuvwxyz")) {
            if (!QString::fromLatin1(step).contains(gone)) {
                EXPECT_EQ(m_model.rowOf(idOf(gone)), -1) << step << " " << gone.toLatin1();
            }
        }
    }
}

// Runs inserted and removed in the middle of a long list, each far from both ends, kept in order.
TEST_F(SnapshotTest, RunsInTheMiddleOfALongListKeepEveryRowFound)
{
    // data1 holds the number and the last byte is 1, so row.id.data1 reads the number back; the
    // revision is always 0.
    const auto numbered = [](int number) {
        return DiffableListModel::RowIdentity{ QUuid(number, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 0 };
    };
    QList<DiffableListModel::RowIdentity> before;
    for (int i = 0; i < 1000; ++i) {
        before.append(numbered(i));
    }
    m_model.applySnapshot(before);
    // Two runs, each renumbered as it is applied; then 45 runs, whose renumbering one by one would cost more than
    // numbering every row once.
    for (const int runs : { 2, 30 }) {
        // Picks the rows whose number leaves step / 2 when divided by step: for 2 runs, step 500
        // picks 250 and 750; for 30 runs, step 33 picks 16, 49, … 973, which is thirty rows.
        const int step = 1000 / runs;
        QList<DiffableListModel::RowIdentity> after;
        for (const auto& row : m_model.snapshot()) {
            const int number = int(row.id.data1);
            // Rows added by an earlier round are numbered 10000 and up and pass through unchanged.
            if (number >= 1000 || number % step != step / 2) {
                after.append(row);
                continue;
            }
            // A picked row in an odd step is kept, and its new row follows it; in an even step the
            // new row takes its place. With 2 runs, 250 (step 0) is replaced and 750 (step 1) is
            // kept, giving 2 inserted and 1 removed; with 30 runs, 30 are inserted and 15 removed.
            if ((number / step) % 2 == 1) {
                after.append(row); // every other one of these rows goes
            }
            // 10000 * runs + number keeps each round's new ids apart from every earlier id, e.g.
            // 20250 and 300016.
            after.append(numbered(10000 * runs + number));
        }
        QSignalSpy layout(&m_model, &QAbstractItemModel::layoutChanged);
        const auto changes = m_model.applySnapshot(after);
        // The runs must come as row insertions and removals, not as a layout change.
        EXPECT_EQ(layout.count(), 0);
        EXPECT_EQ(changes.inserted, runs);
        EXPECT_EQ(changes.removed, runs / 2);
        ASSERT_EQ(m_model.snapshot(), after);
        for (int row = 0; row < m_model.rowCount(); ++row) {
            ASSERT_EQ(m_model.rowOf(m_model.idAt(row)), row) << runs;
        }
        // Rows of the previous round that are not in this list must no longer be found.
        for (const auto& row : before) {
            if (!after.contains(row)) {
                EXPECT_EQ(m_model.rowOf(row.id), -1);
            }
        }
        before = after;
    }
}

// A change known row by row gives the rows, the counts and the persistent indexes an apply of the whole new list
// gives; one that is not only insertions and removals of other records changes nothing and is refused.
TEST_F(SnapshotTest, AnEditKnownRowByRowAppliesAsTheWholeListWould)
{
    // removed holds positions in the old list, in ascending order; each inserted pair gives a
    // position in the resulting list and a letter; after is the expected result, or null when the
    // edit must be refused.
    struct Case {
        const char* before;
        QList<int> removed;
        QList<std::pair<int, QChar>> inserted;
        const char* after; // empty: refused
    };
    // Removing rows 1, 2 and 5 from "abcdef" leaves "ade"; then x at 0, y at 3 and z at 4 of the
    // result give "xadyze".
    const Case cases[] = {
        { "abcd", { 3 }, { { 0, u'x' } }, "xabc" }, // a copy, the oldest trimmed
        { "abcd", {}, { { 0, u'x' }, { 1, u'y' } }, "xyabcd" },
        { "abcd", { 0, 2 }, {}, "bd" },
        { "abcdef", { 1, 2, 5 }, { { 0, u'x' }, { 3, u'y' }, { 4, u'z' } }, "xadyze" },
        { "", {}, { { 0, u'x' } }, "x" },
        { "ab", { 0, 1 }, {}, "" },
        // A record both in a removed row and inserted moves there (a history copied again), with its new revision.
        { "abc", { 2 }, { { 0, u'c' } }, "cab" },
        { "abcd", { 2, 3 }, { { 0, u'C' } }, "Cab" },
        { "abcd", { 0 }, { { 3, u'A' } }, "bcdA" },
        { "abcde", { 1, 4 }, { { 0, u'x' }, { 1, u'B' } }, "xBacd" },
        { "abcde", { 0, 3 }, { { 1, u'x' }, { 2, u'D' }, { 4, u'y' } }, "bxDcye" },
        // Whether it changed is its own old revision against its new one, whatever the rows it passes or lands on
        // hold.
        { "Abcd", { 3 }, { { 0, u'D' } }, "DAbc" },
        { "abcD", { 3 }, { { 0, u'D' } }, "Dabc" },
        { "aBcDe", { 0, 3 }, { { 0, u'D' } }, "DBce" },
        { "abcd", { 1, 2 }, { { 0, u'b' }, { 1, u'c' } }, nullptr }, // more than one move
        { "abc", {}, { { 0, u'a' } }, nullptr }, // listed already, in a row kept
        { "abc", {}, { { 0, u'x' }, { 1, u'x' } }, nullptr }, // named twice
        { "abc", { 1, 0 }, {}, nullptr }, // out of order
        { "abc", { 3 }, {}, nullptr }, // out of range
        { "abc", {}, { { 4, u'x' } }, nullptr },
    };
    for (const Case& c : cases) {
        const QString before = QString::fromLatin1(c.before);
        SCOPED_TRACE(testing::Message() << c.before << " -> " << (c.after ? c.after : "refused"));
        m_model.applySnapshot(rows(before));
        // Persistent indexes taken before the edit, so the checks below can see which ones survive
        // and where they end up.
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < m_model.rowCount(); ++row) {
            kept.append(QPersistentModelIndex(m_model.index(row)));
        }
        QList<std::pair<int, DiffableListModel::RowIdentity>> inserted;
        for (const auto& [row, letter] : c.inserted) {
            // rows() of one letter gives that letter's identity, with its case setting the
            // revision.
            inserted.append({ row, rows(QString(letter)).first() });
        }
        QSignalSpy layout(&m_model, &QAbstractItemModel::layoutChanged);
        QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
        const auto changes = m_model.applyEdit(c.removed, inserted);
        if (!c.after) {
            // A refused edit reports nothing and leaves the rows exactly as they were.
            EXPECT_FALSE(changes.has_value());
            EXPECT_EQ(letters(), before);
            continue;
        }
        ASSERT_TRUE(changes.has_value());
        const QString after = QString::fromLatin1(c.after);
        EXPECT_EQ(letters(), after);
        // An inserted letter that was already in the old list is a move and is taken out of both
        // totals: in "abcd", removing 2 and 3 and inserting C at 0 is 1 move, 0 inserted and 1
        // removed.
        const auto moved = std::count_if(c.inserted.cbegin(), c.inserted.cend(),
            [&](const auto& in) { return before.contains(in.second, Qt::CaseInsensitive); });
        EXPECT_EQ(changes->inserted, c.inserted.size() - moved);
        EXPECT_EQ(changes->removed, c.removed.size() - moved);
        EXPECT_EQ(layout.count(), 0);
        // Only a moved record whose revision changed is told as changed.
        const bool revised = std::any_of(c.inserted.cbegin(), c.inserted.cend(), [&](const auto& in) {
            // Revised when the inserted letter's case differs from its old one: "abcd" to "Cab"
            // puts old 'c' against new 'C'; in "abcD" to "Dabc" both are 'D', so no dataChanged is
            // expected.
            const auto old = before.indexOf(in.second, 0, Qt::CaseInsensitive);
            return old >= 0 && before.at(old) != in.second;
        });
        EXPECT_EQ(changed.count(), revised ? 1 : 0);
        for (int row = 0; row < m_model.rowCount(); ++row) {
            EXPECT_EQ(m_model.rowOf(m_model.idAt(row)), row);
        }
        for (int row = 0; row < kept.size(); ++row) {
            // A row survives if its letter, in either case, is still listed; a surviving index
            // must keep the same id and point at that letter's new place.
            const bool removed = !after.contains(before[row], Qt::CaseInsensitive);
            EXPECT_EQ(kept[row].isValid(), !removed) << row;
            if (!removed) {
                EXPECT_EQ(kept[row].data(DiffableListModel::IDRole).toUuid(), idOf(before[row])) << row;
                EXPECT_EQ(after.at(kept[row].row()).toLower(), before[row].toLower()) << row;
            }
        }
        // The next apply of the whole list finds the rows where the edit put them.
        EXPECT_EQ(m_model.applySnapshot(rows(QString::fromLatin1(c.after))).inserted, 0);
    }
}

TEST_F(SnapshotTest, ARepeatedIdKeepsItsFirstPlace)
{
    // "abacb" keeps the first a and the first b and drops the two later repeats: three rows, 2
    // dropped.
    const auto changes = m_model.applySnapshot(rows(QStringLiteral("abacb")));
    EXPECT_EQ(letters(), QStringLiteral("abc"));
    EXPECT_EQ(changes.duplicatesDropped, 2);
    // An id that was never listed has no row and no valid index.
    EXPECT_EQ(m_model.rowOf(idOf(u'z')), -1);
    EXPECT_FALSE(m_model.indexOf(idOf(u'z')).isValid());

    // Named twice among the rows a change inserts, or once as kept and once as inserted.
    for (const char* after : { "xbcx", "xbcb" }) {
        // The model starts from "abc" and then holds "xbc": "xbcx" repeats x among the new rows,
        // and "xbcb" names b twice while b is already kept; each drops one.
        const auto next = m_model.applySnapshot(rows(QString::fromLatin1(after)));
        EXPECT_EQ(letters(), QStringLiteral("xbc")) << after;
        EXPECT_EQ(next.duplicatesDropped, 1) << after;
    }
}

TEST_F(SnapshotTest, PersistentIndexesFollowTheirRecordsThroughMoves)
{
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString reversed = alphabet;
    std::reverse(reversed.begin(), reversed.end());
    // Two reorders of 26 rows, each starting from the alphabet again: a rotated to the end, and a
    // full reverse. Neither may become a layout change, unlike the 5000-row reverse below.
    for (const QString& after : { alphabet.mid(1) + alphabet.front(), reversed }) {
        m_model.applySnapshot(rows(alphabet));
        QList<QPersistentModelIndex> held;
        for (int row = 0; row < m_model.rowCount(); ++row) {
            held.append(m_model.index(row));
        }
        const auto changes = m_model.applySnapshot(rows(after));
        EXPECT_FALSE(changes.layoutChanged);
        for (int i = 0; i < held.size(); ++i) {
            ASSERT_TRUE(held.at(i).isValid());
            // held[i] was taken on letter i of the alphabet, so the letter at its new row must be
            // that same letter.
            EXPECT_EQ(after.at(held.at(i).row()), alphabet.at(i)) << after.toStdString();
        }
    }
}

TEST_F(SnapshotTest, ALargeReorderIsOneLayoutChangeThatKeepsSelectionAndCurrentRow)
{
    QList<DiffableListModel::RowIdentity> original;
    for (int i = 0; i < 5000; ++i) {
        original.append({ QUuid::createUuid(), 0 });
    }
    m_model.applySnapshot(original);
    QListView view;
    view.setModel(&m_model);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    const QUuid chosen = original.at(1234).id;
    // Under single selection, making a row current also selects it; the final selection checks
    // rely on that.
    view.setCurrentIndex(m_model.indexOf(chosen));

    QList<DiffableListModel::RowIdentity> reversed(original.crbegin(), original.crend());
    QSignalSpy moves(&m_model, &QAbstractItemModel::rowsMoved);
    // Reversing 5000 rows reports 4999 moves but is applied as one layout change, with no
    // rowsMoved signals.
    const auto changes = m_model.applySnapshot(reversed);
    EXPECT_TRUE(changes.layoutChanged);
    EXPECT_EQ(changes.moved, 4999);
    EXPECT_EQ(moves.count(), 0);
    // The reverse puts row 1234 at 5000 - 1 - 1234 = 3765, and the current index and the selection
    // must follow it there.
    EXPECT_EQ(m_model.rowOf(chosen), 5000 - 1 - 1234);
    EXPECT_EQ(view.currentIndex().row(), m_model.rowOf(chosen));
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view.selectionModel()->selectedRows().front().data(DiffableListModel::IDRole).toUuid(), chosen);
}

TEST_F(SnapshotTest, AChangeInManyPlacesIsOneLayoutChangeThatKeepsTheSurvivingSelection)
{
    // Every other row goes and new ones come between the rest, as when a long list is filtered.
    const auto numbered = [](int number) {
        return DiffableListModel::RowIdentity{ QUuid(number, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 0 };
    };
    QList<DiffableListModel::RowIdentity> before;
    QList<DiffableListModel::RowIdentity> after;
    // For each even i, after gets the new row 1000 + i and then i; odd rows go, so 100 are removed
    // and 100 inserted, for 200 rows in all.
    for (int i = 0; i < 200; ++i) {
        before.append(numbered(i));
        if (i % 2 == 0) {
            after.append(numbered(1000 + i));
            after.append(numbered(i));
        }
    }
    m_model.applySnapshot(before);
    QListView view;
    view.setModel(&m_model);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows 2 and 3 are selected and row 4 is made current; 3 is odd and goes, while 2 and 4 stay.
    view.selectionModel()->select(m_model.index(2), QItemSelectionModel::Select);
    view.selectionModel()->select(m_model.index(3), QItemSelectionModel::Select);
    view.selectionModel()->setCurrentIndex(m_model.index(4), QItemSelectionModel::NoUpdate);
    const QPersistentModelIndex gone(m_model.index(1));
    QTableView table; // a table's header counts its rows again after the change
    table.setModel(&m_model);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&m_model, &QAbstractItemModel::layoutChanged);

    // The scattered changes come as a single layoutChanged with no rowsRemoved or rowsInserted,
    // although the row count changes; the header check confirms that views still learn the new
    // count.
    const auto changes = m_model.applySnapshot(after);
    EXPECT_TRUE(changes.layoutChanged);
    EXPECT_EQ(changes.removed, 100);
    EXPECT_EQ(changes.inserted, 100);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(m_model.snapshot(), after);
    EXPECT_EQ(table.verticalHeader()->count(), after.size());
    // The new list begins 1000, 0, 1002, 2, so number 2 is at row 3.
    EXPECT_EQ(m_model.rowOf(numbered(2).id), 3);
    EXPECT_FALSE(gone.isValid());
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    // Only the surviving selected row stays selected, and the current index stays on number 4.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data(DiffableListModel::IDRole).toUuid(), numbered(2).id);
    EXPECT_EQ(view.currentIndex().data(DiffableListModel::IDRole).toUuid(), numbered(4).id);
}

TEST_F(SnapshotTest, ContentChangesReachTheViewsWithoutAnApply)
{
    m_model.applySnapshot(rows(QStringLiteral("abcd")));
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    m_model.rowsContentChanged({ idOf(u'c'), idOf(u'z'), idOf(u'b') }, { Qt::DecorationRole });
    ASSERT_EQ(changed.count(), 1); // b and c are neighbours: one range; z is not listed
    // The signal's arguments are the top-left index, the bottom-right index and the roles.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{ Qt::DecorationRole });
}

namespace {

struct Record {
    QUuid id;
    QString title;
};

// The revision is the hash of the title, so renaming a record changes its revision and reports it
// as changed, while its id keeps its row.
std::unique_ptr<ItemListModel<Record>> recordModel()
{
    return std::make_unique<ItemListModel<Record>>(
        [](const Record& record) {
            return DiffableListModel::RowIdentity{ record.id, qHash(record.title) };
        },
        [](const Record& record, int, int role) {
            return role == Qt::DisplayRole ? QVariant(record.title) : QVariant();
        });
}

} // namespace

TEST(ItemListModel, KeepsTheRecordsAndTellsTheViewsWhichChanged)
{
    auto model = recordModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Record a{ QUuid::createUuid(), QStringLiteral("a") };
    const Record b{ QUuid::createUuid(), QStringLiteral("b") };
    model->applyItems({ a, b });
    EXPECT_EQ(model->itemAt(1)->title, QStringLiteral("b"));

    QSignalSpy willChange(model.get(), &DiffableListModel::rowContentWillChange);
    const Record renamed{ a.id, QStringLiteral("a2") };
    // renamed is listed twice and the second copy is dropped, leaving b and a2 in two rows;
    // rowContentWillChange fires once, for the renamed record.
    const auto changes = model->applyItems({ b, renamed, renamed });
    EXPECT_EQ(changes.changed, QList<QUuid>{ a.id });
    ASSERT_EQ(willChange.count(), 1);
    EXPECT_EQ(model->index(1).data().toString(), QStringLiteral("a2"));
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->items().size(), 2);

    // Once a is gone, looking it up by id gives null, as does a row number out of range.
    model->applyItems({ b });
    EXPECT_EQ(model->item(a.id), nullptr);
    EXPECT_EQ(model->itemAt(5), nullptr);
}
