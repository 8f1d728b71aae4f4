#include "PasteList/PasteListWindowController.h"

#include "Platform/ObservationLoop.h"
#include "Platform/Shared.h"
#include "WindowController/PlaceholderWindow.h"
#include "WindowController/VisibilityFlag.h"

#include <QEvent>

PasteListWindowController::PasteListWindowController(QObject* parent)
    : QObject(parent)
{
}

PasteListWindowController::~PasteListWindowController()
{
    visibilityObservation_.release();
    if (window_) {
        window_->removeEventFilter(this);
    }
}

bool PasteListWindowController::isVisible() const
{
    return Shared<bool>(isVisibleKey).get();
}

void PasteListWindowController::showPanel()
{
    if (!window_) {
        loadWindow();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void PasteListWindowController::hidePanel()
{
    if (window_) {
        window_->close();
    }
}

void PasteListWindowController::toggle()
{
    if (!window_) {
        showPanel();
    } else {
        Shared<bool>(isVisibleKey).toggle();
    }
}

QWidget* PasteListWindowController::window() const
{
    return window_.get();
}

void PasteListWindowController::loadWindow()
{
    window_ = std::make_unique<PlaceholderWindow>(
        tr("Paste List"), tr("Your latest copies and snippets appear here."), Qt::Tool | Qt::WindowStaysOnTopHint);
    window_->resize(400, 480);
    window_->installEventFilter(this);
    // Only changes made after the panel exists move it; the value it starts with is not a request.
    visibilityObservation_ = observe([this, firstRun = true]() mutable {
        const bool visible = isVisible();
        if (std::exchange(firstRun, false)) {
            return;
        }
        if (visible && !window_->isVisible()) {
            showPanel();
        } else if (!visible && window_->isVisible()) {
            hidePanel();
        }
    });
}

// The panel hides when another window becomes active, as a menu would.
bool PasteListWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get()) {
        switch (event->type()) {
        case QEvent::Show:
            updateVisibilityFlag(isVisibleKey, true);
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            updateVisibilityFlag(isVisibleKey, false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
