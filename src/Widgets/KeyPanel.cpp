#include "Widgets/KeyPanel.h"

#include <QEvent>
#include <QTimer>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds refusedFocusCheck(250);

} // namespace

KeyPanel::KeyPanel(Workspace& workspace, QWidget* parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | extraFlags)
    , m_workspace(workspace)
{
}

void KeyPanel::showAndActivate()
{
    if (!(isVisible() && isActiveWindow())) {
        // Read before showing: once shown, the panel itself is the active window.
        const std::optional<WindowID> active = m_workspace.activeWindow();
        const bool isThisPanel = active && internalWinId() != 0 && *active == static_cast<WindowID>(internalWinId());
        if (!isThisPanel) {
            m_previousWindow = active;
        }
    }
    show();
    raise();
    activateWindow();
    // The window manager weighs a new window's claim to the focus by the time of the last input the program saw.
    // A panel asked for without input of the program's own (a command handed over the bus by another program)
    // carries an older time than the window in front and may be left without the focus: asked again as the
    // user's own request, once the window manager has had its say.
    QTimer::singleShot(refusedFocusCheck, this, [this] {
        if (isVisible() && !isActiveWindow()) {
            m_workspace.activateWindow(static_cast<WindowID>(winId()));
        }
    });
}

void KeyPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shown();
}

void KeyPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}

void KeyPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            emit activated();
        } else {
            emit deactivated();
        }
    }
    QWidget::changeEvent(event);
}
