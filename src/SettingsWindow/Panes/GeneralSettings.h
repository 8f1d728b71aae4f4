#pragma once

#include "SharedValues/ObservationToken.h"

#include <QWidget>

#include <functional>
#include <optional>

class PermissionHelper;
class QCheckBox;
class QLabel;
class QSlider;

// The General pane: keyboard access while it is missing, launch at login, the history limit, and the
// tray and taskbar icons. Every control writes its setting at once. The autostart entry can change behind the
// program's back (the user or another tool edits it), so the launch-at-login box reads it each time it shows.
class GeneralSettings final : public QWidget {
    Q_OBJECT

public:
    // The slider's positions: 1000 to 10000 in steps of 1000.
    static constexpr int historyLimitStep = 1000;

    GeneralSettings(PermissionHelper& permissionHelper, std::function<bool()> isLaunchAtLoginEnabled,
        std::function<std::optional<QString>(bool)> setLaunchAtLoginEnabled,
        std::function<QString()> launchAtLoginFolder, QWidget* parent = nullptr);
    ~GeneralSettings() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLaunchAtLogin(bool enabled);

    std::function<bool()> m_isLaunchAtLoginEnabled;
    std::function<std::optional<QString>(bool)> m_setLaunchAtLoginEnabled;
    std::function<QString()> m_launchAtLoginFolder;
    QWidget* m_permissions;
    QCheckBox* m_launchAtLogin;
    QLabel* m_launchAtLoginError;
    QSlider* m_historyLimit;
    QLabel* m_historyLimitValue;
    QCheckBox* m_showMenuBarIcon;
    QCheckBox* m_showDockIcon;
    ObservationToken m_observation;
};
