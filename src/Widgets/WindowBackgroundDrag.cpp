#include "Widgets/WindowBackgroundDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

const char* const dragName = "quorvane-background-drag";

// Presses reach the window itself only when no child accepted them: those are presses on the background.
class BackgroundDrag final : public QObject {
public:
    explicit BackgroundDrag(QWidget* window)
        : QObject(window)
    {
        setObjectName(QLatin1StringView(dragName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && window->windowHandle()) {
            return window->windowHandle()->startSystemMove();
        }
        return false;
    }
};

} // namespace

void setMovableByWindowBackground(QWidget* window, bool movable)
{
    if (!window) {
        return;
    }
    auto* drag = window->findChild<QObject*>(QLatin1StringView(dragName), Qt::FindDirectChildrenOnly);
    if (movable && !drag) {
        new BackgroundDrag(window);
    } else if (!movable) {
        delete drag;
    }
}

bool isMovableByWindowBackground(const QWidget* window)
{
    return window && window->findChild<QObject*>(QLatin1StringView(dragName), Qt::FindDirectChildrenOnly);
}
