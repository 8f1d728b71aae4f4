#include "Widgets/KeyPanel.h"

#include <QEvent>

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
