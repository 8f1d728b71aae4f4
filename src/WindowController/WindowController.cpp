#include "WindowController/WindowController.h"

#include "Platform/Shared.h"
#include "WindowController/PlaceholderWindow.h"
#include "WindowController/VisibilityFlag.h"

#include <QEvent>

WindowController::WindowController(QObject* parent)
    : QObject(parent)
    , window_(
          std::make_unique<PlaceholderWindow>(QStringLiteral("Quorvane"), tr("Quorvane is recording your clipboard.")))
{
    window_->resize(640, 420);
    window_->installEventFilter(this);
    updateVisibilityFlag(isVisibleKey, false);
}

WindowController::~WindowController()
{
    window_->removeEventFilter(this);
}

bool WindowController::isVisible() const
{
    return Shared<bool>(isVisibleKey).get();
}

void WindowController::show()
{
    updateVisibilityFlag(isVisibleKey, true);
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WindowController::hide()
{
    window_->close();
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
    return window_.get();
}

// The window manager hides the window when it is minimised and the user may close it at any time,
// so the flag is kept from what the window goes through rather than from our own calls.
bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get()) {
        if (event->type() == QEvent::Show) {
            updateVisibilityFlag(isVisibleKey, true);
        } else if (event->type() == QEvent::Hide) {
            updateVisibilityFlag(isVisibleKey, false);
        }
    }
    return QObject::eventFilter(watched, event);
}
