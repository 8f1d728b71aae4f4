// Measures applying list snapshots by identity: the paste list's 600 rows and the main window's 100,000,
// unchanged, with one new row on top, with one row changed, and wholly reversed (a sort-order change).
#include "Widgets/DiffableListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <cstdio>

namespace {

using Rows = QList<DiffableListModel::RowIdentity>;

Rows makeRows(int count)
{
    Rows rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append({ QUuid::createUuid(), 0 });
    }
    return rows;
}

double timeApply(DiffableListModel& model, const Rows& before, const Rows& after)
{
    model.applySnapshot(before);
    QElapsedTimer timer;
    timer.start();
    model.applySnapshot(after);
    return timer.nsecsElapsed() / 1e6;
}

void measure(int count)
{
    DiffableListModel model;
    QListView view; // a view attached, so selection and persistent indexes take part
    view.setModel(&model);
    view.setUniformItemSizes(true);
    const Rows rows = makeRows(count);
    Rows withNewTop = rows;
    withNewTop.prepend({ QUuid::createUuid(), 0 });
    Rows withOneChanged = rows;
    withOneChanged[count / 2].revision = 1;
    const Rows reversed(rows.crbegin(), rows.crend());
    view.setCurrentIndex(model.index(0));

    std::printf("%7d rows: unchanged %.2f ms, one new on top %.2f ms, one changed %.2f ms, reversed %.2f ms\n", count,
        timeApply(model, rows, rows), timeApply(model, rows, withNewTop), timeApply(model, rows, withOneChanged),
        timeApply(model, rows, reversed));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    measure(600);
    measure(100'000);
    return 0;
}
