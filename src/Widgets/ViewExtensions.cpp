#include "Widgets/ViewExtensions.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto kCentringDuration = 200ms;
const auto kCentringAnimationName = QStringLiteral("quorvane-centring");

void slideTo(QScrollBar* bar, int from, int to)
{
    delete bar->findChild<QPropertyAnimation*>(kCentringAnimationName, Qt::FindDirectChildrenOnly);
    bar->setValue(from);
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setObjectName(kCentringAnimationName);
    animation->setDuration(static_cast<int>(kCentringDuration.count()));
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void centreRow(QAbstractItemView* view, const QModelIndex& index, bool animated)
{
    if (!index.isValid()) {
        return;
    }
    QScrollBar* vertical = view->verticalScrollBar();
    const int from = vertical->value();
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    const int to = vertical->value();
    if (animated && from != to) {
        slideTo(vertical, from, to);
    }
}

} // namespace

void selectRowsAndCenter(QAbstractItemView* view, const std::set<int>& rows, bool animated)
{
    if (!view || !view->model() || !view->selectionModel()) {
        return;
    }
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    if (static_cast<size_t>(model->rowCount(root)) >= rows.size()) {
        QItemSelection selection;
        for (const int row : rows) {
            const QModelIndex index = model->index(row, 0, root);
            if (index.isValid()) {
                selection.select(index, index);
            }
        }
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (rows.size() == 1) {
        centreRow(view, model->index(*rows.begin(), 0, root), animated);
    }
}

QScreen* screenUnderPointer()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}
