// The long-list pattern: a model of ids whose rows are loaded off the main thread as the view asks for them.
#include "Widgets/AsyncRowCache.h"
#include "Widgets/DiffableListModel.h"
#include "Widgets/ItemListModel.h"
#include "Widgets/MouseSelectionTableView.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

namespace {

// Rows show "title <n>", loaded in batches; a row not loaded yet shows nothing and is loaded.
class LazyModel final : public DiffableListModel {
public:
    // The loader clears offMainThread if it ever runs on the main thread, counts each batch in
    // loads, and names each row by the first four characters of its id; each arrival is passed on
    // to views as a DisplayRole change.
    LazyModel()
        : m_rows(
            [this](const QList<QUuid>& ids) {
                offMainThread = offMainThread && QThread::currentThread() != QCoreApplication::instance()->thread();
                ++loads;
                QHash<QUuid, QString> titles;
                for (const QUuid& id : ids) {
                    titles.insert(id, QStringLiteral("title ") + id.toString(QUuid::WithoutBraces).left(4));
                }
                return titles;
            },
            [this](const QList<QUuid>& ids) { rowsContentChanged(ids, { Qt::DisplayRole }); })
    {
        // When the model reports content about to change, the cached values for those ids are
        // dropped, so the next request loads them again.
        connect(this, &DiffableListModel::rowContentWillChange, this,
            [this](const QList<QUuid>& ids) { m_rows.invalidate(ids); });
    }

    std::atomic<bool> offMainThread = true;
    std::atomic<int> loads = 0;

protected:
    QVariant rowData(int row, const QUuid& id, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return {};
        }
        // Asks with the row's current revision, so a value loaded for an older revision is not
        // shown; until a value arrives the row shows an empty string, and the request itself
        // starts the load.
        return m_rows.value(id, snapshot().at(row).revision).value_or(QString());
    }

private:
    // Mutable because rowData is const, while asking the cache records misses and starts loads.
    mutable AsyncRowCache<QString> m_rows;
};

} // namespace

TEST(LazyList, RowsAreLoadedOffTheMainThreadAsTheyAreAskedForAndReachTheView)
{
    LazyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<DiffableListModel::RowIdentity> rows;
    for (int i = 0; i < 1000; ++i) {
        rows.append({ QUuid::createUuid(), 0 });
    }
    model.applySnapshot(rows);
    QSignalSpy arrived(&model, &QAbstractItemModel::dataChanged);
    // The first requests return empty; rows 0 and 1 are asked for in the same turn, so the test
    // expects row 1 to be filled once row 0 is.
    EXPECT_EQ(model.index(0).data().toString(), QString());
    EXPECT_EQ(model.index(1).data().toString(), QString());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !model.index(0).data().toString().isEmpty(); }));
    EXPECT_TRUE(model.index(0).data().toString().startsWith(QStringLiteral("title ")));
    EXPECT_FALSE(model.index(1).data().toString().isEmpty());
    EXPECT_GE(arrived.count(), 1);
    EXPECT_TRUE(model.offMainThread);

    // A changed row is loaded again; the others stay loaded.
    const int before = model.loads;
    // Only row 0's revision changes; the new apply must leave row 1's value in place and load row
    // 0 in exactly one more batch.
    rows[0].revision = 1;
    model.applySnapshot(rows);
    EXPECT_EQ(model.index(0).data().toString(), QString());
    EXPECT_FALSE(model.index(1).data().toString().isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !model.index(0).data().toString().isEmpty(); }));
    EXPECT_EQ(model.loads, before + 1);
}

TEST(ListAccessibility, RowsAreNamedByTheirAccessibleText)
{
    struct Row {
        QUuid id;
        QString text;
    };
    // The revision is always 0, and the text serves both the display role and the accessible text
    // role.
    ItemListModel<Row> model(
        [](const Row& row) {
            return DiffableListModel::RowIdentity{ row.id, 0 };
        },
        [](const Row& row, int, int role) {
            return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(row.text) : QVariant();
        });
    model.applyItems(
        { { QUuid::createUuid(), QStringLiteral("First copy") }, { QUuid::createUuid(), QStringLiteral("Second") } });
    MouseSelectionTableView table;
    table.setAccessibleName(QStringLiteral("Histories"));
    table.setModel(&model);
    table.show();
    // Accessibility is switched on before the query, so the table and its cells get interfaces.
    QAccessible::setActive(true);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&table);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Histories"));
    QStringList names;
    // Checks that the names contain the two texts rather than matching the whole list, so any
    // other children the table's interface reports do not affect the result.
    for (int i = 0; i < list->childCount(); ++i) {
        names.append(list->child(i)->text(QAccessible::Name));
    }
    EXPECT_TRUE(names.contains(QStringLiteral("First copy"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Second")));
}
