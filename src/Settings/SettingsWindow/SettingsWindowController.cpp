#include "Settings/SettingsWindow/SettingsWindowController.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "WindowController/PlaceholderWindow.h"

SettingsWindowController::SettingsWindowController(QObject* parent)
    : QObject(parent)
{
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show()
{
    if (!m_window) {
        m_window = std::make_unique<PlaceholderWindow>(tr("Settings"), QString());
        m_window->resize(600, 400);
        m_paneObservation = observe([this] {
            m_window->setText(tr("Pane: %1").arg(rawValue(Shared<SettingPane>(selectedSettingPaneKey).get())));
        });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QWidget* SettingsWindowController::window() const
{
    return m_window.get();
}
