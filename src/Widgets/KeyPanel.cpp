#include "Widgets/KeyPanel.h"

#include <QApplication>
#include <QEvent>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds focusRequestInterval(250);
// How long the panel waits for the window manager to let go of an alert that went, before asking anyway; and how
// long it asks for the focus back before it gives up and counts the focus lost.
constexpr std::chrono::milliseconds goneWindowWait(1000);
constexpr std::chrono::milliseconds reclaimTime(3000);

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
        if (m_isReclaiming) {
            reclaimStep(m_workspace.activeWindow());
            return;
        }
        if (!isVisible() || isActiveWindow()) {
            m_focusRequests.stop();
            return;
        }
        m_workspace.activateWindow(static_cast<WindowID>(winId()));
    });
    // The window manager's answer to a request comes first as a change of its active window.
    m_workspace.watchActiveWindow(this, [this](std::optional<WindowID>) {
        if (m_isReclaiming) {
            reclaimStep(m_workspace.activeWindow());
        }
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

bool KeyPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ownActiveWindow && event->type() == QEvent::Hide) {
        const auto gone = static_cast<WindowID>(m_ownActiveWindow->internalWinId());
        m_ownActiveWindow->removeEventFilter(this);
        m_ownActiveWindow = nullptr;
        if (isVisible()) {
            reclaimFocus(gone);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// When an alert of the panel's goes, the window manager gives the focus to whichever window it chooses, often the
// one behind, and it does so only once it has handled the alert's unmapping: a request made when the alert hides
// reaches it first and is undone, while Qt, which takes the panel for active again at once, stops asking. So the
// panel waits until the window manager no longer names the alert active, then asks until it names the panel; it
// does not tell the focus lost meanwhile, since the window manager's own choice would close it.
void KeyPanel::reclaimFocus(WindowID goneWindow)
{
    m_isReclaiming = true;
    m_reclaiming.start();
    m_goneWindow = goneWindow;
    m_focusRequests.start();
}

void KeyPanel::reclaimStep(std::optional<WindowID> active)
{
    const auto panel = static_cast<WindowID>(winId());
    if (active != panel && !m_reclaiming.hasExpired(reclaimTime.count())) {
        if (active != m_goneWindow || m_reclaiming.hasExpired(goneWindowWait.count())) {
            m_workspace.activateWindow(panel);
        }
        return;
    }
    stopReclaiming();
    // Without a window manager that names an active window, Qt's own view is all there is.
    const bool lost = active == panel ? !isActiveWindow() : active.has_value() || !isActiveWindow();
    if (lost) {
        emit deactivated();
    }
}

void KeyPanel::stopReclaiming()
{
    m_isReclaiming = false;
    m_focusRequests.stop();
}

void KeyPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shown();
}

void KeyPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopReclaiming();
    emit hidden();
}

void KeyPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // Qt may take the panel for active before the window manager does (see reclaimFocus).
            if (!m_isReclaiming) {
                m_focusRequests.stop();
            }
            emit activated();
        } else {
            QWidget* active = QApplication::activeWindow();
            const bool ownWindow = active && active != this && belongsTo(active, this);
            if (ownWindow) {
                stopReclaiming();
                followOwnWindow(active);
            }
            if (ownWindow || !m_isReclaiming) {
                emit deactivated();
            }
        }
    }
    QWidget::changeEvent(event);
}
