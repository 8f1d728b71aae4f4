#include "RecentHistories/RecentHistoriesWindowController.h"

#include "WindowController/PlaceholderWindow.h"

#include <QEvent>

RecentHistoriesWindowController::RecentHistoriesWindowController(QObject* parent)
    : QObject(parent)
{
}

RecentHistoriesWindowController::~RecentHistoriesWindowController()
{
    if (window_) {
        window_->removeEventFilter(this);
    }
}

void RecentHistoriesWindowController::showPanel()
{
    if (!window_) {
        window_
            = std::make_unique<PlaceholderWindow>(tr("Recent Histories"), tr("Your most recent copies appear here."),
                Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->resize(320, 480);
        window_->installEventFilter(this);
    }
    isVisible_ = true;
    window_->show();
    window_->raise();
}

void RecentHistoriesWindowController::hidePanel()
{
    if (window_) {
        window_->close();
    }
    isVisible_ = false;
}

void RecentHistoriesWindowController::toggle()
{
    if (isWindowLoaded() && isVisible_) {
        hidePanel();
    } else {
        showPanel();
    }
}

QWidget* RecentHistoriesWindowController::window() const
{
    return window_.get();
}

bool RecentHistoriesWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get() && event->type() == QEvent::Hide) {
        isVisible_ = false;
    }
    return QObject::eventFilter(watched, event);
}
