#include "Widgets/KeyPanel.h"

#include <QApplication>
#include <QEvent>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds focusRequestInterval(250);

// Whether `window` is `panel` or one of its own windows (an alert shown over it).
bool belongsTo(const QWidget* window, const QWidget* panel)
{
    for (const QWidget* widget = window; widget; widget = widget->parentWidget()) {
        if (widget == panel) {
            return true;
        }
    }
    return false;
}

} // namespace

KeyPanel::KeyPanel(Workspace& workspace, QWidget* parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | extraFlags)
    , m_workspace(workspace)
{
    m_focusRequests.setInterval(focusRequestInterval);
    connect(&m_focusRequests, &QTimer::timeout, this, [this] {
        if (!isVisible() || isActiveWindow()) {
            m_focusRequests.stop();
            return;
        }
        m_workspace.activateWindow(static_cast<WindowID>(winId()));
    });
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
    askForFocus();
}

// The window manager weighs a new window's claim to the focus by the time of the last input the program saw. A
// panel asked for without input of the program's own (a command handed over the bus by another program) carries
// an older time than the window in front and may be left without the focus; on a busy machine the window may not
// even be mapped yet when the window manager reads the request. The request is made again, as the user's own,
// until the panel has the focus or is hidden.
void KeyPanel::askForFocus()
{
    activateWindow();
    m_focusRequests.start();
}

void KeyPanel::followOwnWindow(QWidget* window)
{
    if (m_ownActiveWindow == window) {
        return;
    }
    if (m_ownActiveWindow) {
        m_ownActiveWindow->removeEventFilter(this);
    }
    m_ownActiveWindow = window;
    window->installEventFilter(this);
}

// When an alert of the panel's goes, the window manager gives the focus to whichever window it chooses, often the
// one behind; the panel, still shown above it, asks for it back.
bool KeyPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ownActiveWindow && event->type() == QEvent::Hide) {
        m_ownActiveWindow->removeEventFilter(this);
        m_ownActiveWindow = nullptr;
        if (isVisible() && !isActiveWindow()) {
            askForFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeyPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shown();
}

void KeyPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_focusRequests.stop();
    emit hidden();
}

void KeyPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            m_focusRequests.stop();
            emit activated();
        } else {
            QWidget* active = QApplication::activeWindow();
            if (active && active != this && belongsTo(active, this)) {
                followOwnWindow(active);
            }
            emit deactivated();
        }
    }
    QWidget::changeEvent(event);
}
