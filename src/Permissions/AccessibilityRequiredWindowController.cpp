#include "Permissions/AccessibilityRequiredWindowController.h"

#include "Settings/InMemoryKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "WindowController/PlaceholderWindow.h"

AccessibilityRequiredWindowController::AccessibilityRequiredWindowController(QObject* parent)
    : QObject(parent)
{
}

AccessibilityRequiredWindowController::~AccessibilityRequiredWindowController() = default;

void AccessibilityRequiredWindowController::showWindow()
{
    if (!m_window) {
        m_window = std::make_unique<PlaceholderWindow>(
            tr("Keyboard Access Required"), QString(), Qt::Window | Qt::WindowStaysOnTopHint);
        m_window->resize(600, 170);
        m_sourceObservation = observe(
            [this] { m_window->setText(textFor(Shared<AccessibilitySource>(accessibilitySourceKey).get())); });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QWidget* AccessibilityRequiredWindowController::window() const
{
    return m_window.get();
}

QString AccessibilityRequiredWindowController::textFor(AccessibilitySource source)
{
    switch (source) {
    case AccessibilitySource::PasteStack:
        return tr("To paste from Paste Stack with Ctrl+V, “Keyboard access” permission is required.");
    case AccessibilitySource::TextExpansion:
        return tr("To expand snippets into active app, “Keyboard access” permission is required.");
    }
    return {};
}
