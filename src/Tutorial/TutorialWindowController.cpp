#include "Tutorial/TutorialWindowController.h"

#include "WindowController/PlaceholderWindow.h"

TutorialWindowController::TutorialWindowController(QObject* parent)
    : QObject(parent)
{
}

TutorialWindowController::~TutorialWindowController() = default;

void TutorialWindowController::showWindow()
{
    if (!window_) {
        window_ = std::make_unique<PlaceholderWindow>(tr("Welcome to Quorvane"),
            tr("Quorvane keeps what you copy and gives it back when you need it."),
            Qt::Window | Qt::WindowStaysOnTopHint);
        window_->resize(500, 420);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QWidget* TutorialWindowController::window() const
{
    return window_.get();
}
