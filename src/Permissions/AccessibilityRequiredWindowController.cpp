#include "Permissions/AccessibilityRequiredWindowController.h"

#include "Platform/ObservationLoop.h"
#include "Platform/Shared.h"
#include "WindowController/PlaceholderWindow.h"

AccessibilityRequiredWindowController::AccessibilityRequiredWindowController(QObject* parent)
    : QObject(parent)
{
}

AccessibilityRequiredWindowController::~AccessibilityRequiredWindowController() = default;

void AccessibilityRequiredWindowController::showWindow()
{
    if (!window_) {
        window_ = std::make_unique<PlaceholderWindow>(
            tr("Accessibility Required"), QString(), Qt::Window | Qt::WindowStaysOnTopHint);
        window_->resize(600, 170);
        sourceObservation_
            = observe([this] { window_->setText(textFor(Shared<AccessibilitySource>(accessibilitySourceKey).get())); });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QWidget* AccessibilityRequiredWindowController::window() const
{
    return window_.get();
}

QString AccessibilityRequiredWindowController::textFor(AccessibilitySource source)
{
    switch (source) {
    case AccessibilitySource::PasteStack:
        return tr("To paste from Paste Stack with Ctrl V, “Accessibility” permission is required.");
    case AccessibilitySource::TextExpansion:
        return tr("To expand snippets into active app, “Accessibility” permission is required.");
    }
    return {};
}
