#include "Widgets/ViewExtensions.h"

#include "Extensions/NamedColor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto kCentringDuration = 200ms;
const auto kCentringAnimationName = QStringLiteral("quorvane-centring");

// Keeps an attached child window at the same offset from its parent when the parent moves. Lives as a
// child object of the child window, so it goes when the child goes; it watches the parent through an
// event filter, which Qt drops when either side is destroyed.
class ChildWindowFollower final : public QObject {
public:
    ChildWindowFollower(QWidget* parent, QWidget* child)
        : QObject(child)
        , m_parent(parent)
        , m_child(child)
        , m_offset(child->pos() - parent->pos())
    {
        parent->installEventFilter(this);
    }

    static void detach(QWidget* child)
    {
        for (QObject* object : child->children()) {
            delete dynamic_cast<ChildWindowFollower*>(object);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_parent && event->type() == QEvent::Move && m_child) {
            m_child->move(m_parent->pos() + m_offset);
        }
        return false;
    }

private:
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_child;
    QPoint m_offset;
};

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

void attachChildWindow(QWidget* parent, QWidget* child, int childWidth, int gap)
{
    if (!parent || !child) {
        return;
    }
    QWidget* window = parent->window();
    const QRect frame = window->frameGeometry();
    const QScreen* screen = window->screen();
    // Against the screen's right edge, not its width, so that a screen placed right of another works too.
    const bool onRight
        = screen && frame.x() + frame.width() + childWidth + gap < screen->geometry().x() + screen->geometry().width();

    ChildWindowFollower::detach(child);
    if (child->parentWidget() != window) {
        child->setParent(window, child->windowFlags() | Qt::Window);
    }
    child->resize(childWidth, frame.height());
    child->move(onRight ? frame.x() + frame.width() + gap : frame.x() - gap - childWidth, frame.y());
    new ChildWindowFollower(window, child);
    child->show();
    child->raise();
}

bool isDarkMode()
{
    return isDarkPalette(QApplication::palette());
}

QScreen* screenUnderPointer()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}
