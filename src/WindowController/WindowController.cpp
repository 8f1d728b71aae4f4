#include "WindowController/WindowController.h"

#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "WindowController/PlaceholderWindow.h"
#include "WindowController/VisibilityFlag.h"

#include <QEvent>

WindowController::WindowController(QObject* parent)
    : QObject(parent)
    , m_window(
          std::make_unique<PlaceholderWindow>(QStringLiteral("Quorvane"), tr("Quorvane is recording your clipboard.")))
{
    m_window->resize(640, 420);
    m_window->installEventFilter(this);
    updateVisibilityFlag(isMainWindowVisibleKey, false);
}

WindowController::~WindowController()
{
    m_window->removeEventFilter(this);
}

bool WindowController::isVisible() const
{
    return Shared<bool>(isMainWindowVisibleKey).get();
}

void WindowController::show()
{
    updateVisibilityFlag(isMainWindowVisibleKey, true);
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WindowController::hide()
{
    m_window->close();
}

void WindowController::toggle()
{
    if (isVisible()) {
        hide();
    } else {
        show();
    }
}

QWidget* WindowController::window() const
{
    return m_window.get();
}

// The window manager hides the window when it is minimised and the user may close it at any time,
// so the flag is kept from what the window goes through rather than from our own calls.
bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get()) {
        if (event->type() == QEvent::Show) {
            updateVisibilityFlag(isMainWindowVisibleKey, true);
        } else if (event->type() == QEvent::Hide) {
            updateVisibilityFlag(isMainWindowVisibleKey, false);
        }
    }
    return QObject::eventFilter(watched, event);
}
