#include "Widgets/MenuPopup.h"

#include "Widgets/ScreenFit.h"

#include <QEvent>
#include <QMenu>
#include <QScreen>

namespace {

// Keeps a shown menu whole on its screen when it grows: items retitled or shown while it is open (an Open item
// that names its application once the look-up answers) widen it from where it stands, which Qt keeps.
class MenuOnScreen final : public QObject {
public:
    explicit MenuOnScreen(QMenu& menu)
        : QObject(&menu)
    {
        setObjectName(name());
        menu.installEventFilter(this);
    }

    // The filter's name among the menu's children: it is no Q_OBJECT, which findChild's cast would need.
    static QString name() { return QStringLiteral("quorvane-menu-on-screen"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto& menu = static_cast<QMenu&>(*watched);
            if (menu.isVisible() && menu.screen() != nullptr) {
                const QRect frame = menu.geometry();
                const QRect fitted = ScreenFit::fitted(frame, menu.screen()->availableGeometry());
                if (fitted.topLeft() != frame.topLeft()) {
                    menu.move(fitted.topLeft());
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool hasVisibleItem(const QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    return std::any_of(actions.begin(), actions.end(),
        [](const QAction* action) { return action->isVisible() && !action->isSeparator(); });
}

bool popUpMenu(QMenu& menu, const QPoint& globalPosition)
{
    if (menu.findChild<QObject*>(MenuOnScreen::name(), Qt::FindDirectChildrenOnly) == nullptr) {
        new MenuOnScreen(menu);
    }
    // The items are final only once the menu emitted aboutToShow, which popup() does before it shows anything.
    menu.popup(globalPosition);
    if (hasVisibleItem(menu)) {
        return true;
    }
    menu.hide();
    return false;
}
