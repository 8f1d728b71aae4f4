#include "Settings/SettingsWindowController.h"

#include "Platform/ObservationLoop.h"
#include "Platform/Shared.h"
#include "Settings/SelectedSettingPane.h"
#include "WindowController/PlaceholderWindow.h"

SettingsWindowController::SettingsWindowController(QObject* parent)
    : QObject(parent)
{
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show()
{
    if (!window_) {
        window_ = std::make_unique<PlaceholderWindow>(tr("Settings"), QString());
        window_->resize(600, 400);
        paneObservation_ = observe([this] {
            window_->setText(tr("Pane: %1").arg(rawValue(Shared<SettingPane>(selectedSettingPaneKey).get())));
        });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QWidget* SettingsWindowController::window() const
{
    return window_.get();
}
