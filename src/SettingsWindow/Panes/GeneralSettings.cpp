/*
 * Builds the General pane. The permission, history-limit and icon controls follow shared settings
 * through one observe callback and write them when changed. Launch at login is different: it goes
 * through the three injected functions, which read the autostart state, change it and name its
 * folder. The box is re-read from the real state on every show and after a failed change. A
 * failure leaves an explanation beneath the box until a later change succeeds.
 */
#include "SettingsWindow/Panes/GeneralSettings.h"

#include "Permissions/AccessibilitySettingView.h"
#include "Permissions/PermissionHelper.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/Panes/SettingsSection.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/SecondaryText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

GeneralSettings::GeneralSettings(PermissionHelper& permissionHelper, std::function<bool()> isLaunchAtLoginEnabled,
    std::function<std::optional<QString>(bool)> setLaunchAtLoginEnabled, std::function<QString()> launchAtLoginFolder,
    QWidget* parent)
    : QWidget(parent)
    , m_isLaunchAtLoginEnabled(std::move(isLaunchAtLoginEnabled))
    , m_setLaunchAtLoginEnabled(std::move(setLaunchAtLoginEnabled))
    , m_launchAtLoginFolder(std::move(launchAtLoginFolder))
    , m_launchAtLogin(new QCheckBox(tr("Launch at login"), this))
    , m_launchAtLoginError(secondaryText({}, this))
    , m_historyLimit(new QSlider(Qt::Horizontal, this))
    , m_historyLimitValue(new QLabel(this))
    , m_showMenuBarIcon(new QCheckBox(tr("Show tray icon"), this))
    , m_showDockIcon(new QCheckBox(tr("Show taskbar icon"), this))
{
    auto* permissions = new SettingsSection(tr("Permissions"), {}, this);
    // The permissions section is kept in m_permissions so the observe callback can hide it once
    // accessibility access is granted.
    permissions->addRow(new AccessibilitySettingView(permissionHelper, true, permissions));
    m_permissions = permissions;

    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLogin"));
    m_launchAtLoginError->setObjectName(QStringLiteral("launchAtLoginError"));
    m_launchAtLoginError->hide();
    connect(m_launchAtLogin, &QCheckBox::toggled, this, &GeneralSettings::setLaunchAtLogin);

    m_historyLimit->setObjectName(QStringLiteral("historyLimit"));
    m_historyLimit->setAccessibleName(tr("History limit"));
    // Positions 1 to 10 stand for the stored limit divided by historyLimitStep. A page step of 1
    // moves one notch per page key.
    m_historyLimit->setRange(1, 10);
    m_historyLimit->setPageStep(1);
    m_historyLimit->setTickPosition(QSlider::TicksBelow);
    m_historyLimitValue->setObjectName(QStringLiteral("historyLimitValue"));
    connect(m_historyLimit, &QSlider::valueChanged, this,
        [](int position) { Shared<int>(historyLimitKey).set(position * historyLimitStep); });
    auto* limitRow = new QWidget(this);
    auto* limitLayout = new QHBoxLayout(limitRow);
    limitLayout->setContentsMargins(0, 0, 0, 0);
    limitLayout->addWidget(m_historyLimit, 1);
    limitLayout->addWidget(m_historyLimitValue);

    auto* startup = new SettingsSection({}, {}, this);
    startup->addRow(m_launchAtLogin);
    startup->addRow(m_launchAtLoginError);
    startup->addRow(tr("History limit"), limitRow);

    m_showMenuBarIcon->setObjectName(QStringLiteral("showMenuBarIcon"));
    m_showDockIcon->setObjectName(QStringLiteral("showDockIcon"));
    connect(m_showMenuBarIcon, &QCheckBox::toggled, this, [](bool on) { Shared<bool>(showMenuBarIconKey).set(on); });
    connect(m_showDockIcon, &QCheckBox::toggled, this, [](bool on) { Shared<bool>(showDockIconKey).set(on); });
    auto* appearance = new SettingsSection(tr("Appearance"), {}, this);
    appearance->addRow(m_showMenuBarIcon);
    appearance->addRow(m_showDockIcon);
    // X11 has no per-application switch between a taskbar entry and none: every window gets its entry.
    appearance->addRow(secondaryText(tr("Has no effect on X11: windows always appear in the taskbar."), this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_permissions);
    layout->addWidget(startup);
    layout->addWidget(appearance);
    layout->addStretch();

    // This callback re-reads permission state and the three settings. The blockers stop the slider
    // and boxes from writing back the values they are given.
    m_observation = observe([this, &permissionHelper] {
        m_permissions->setVisible(!permissionHelper.isAccesibilityEnabled());
        const int limit = Shared<int>(historyLimitKey).get();
        const QSignalBlocker blockLimit(m_historyLimit);
        // Rounds the stored limit to the nearest position and clamps it into 1 to 10. For example,
        // 2600 gives (2600 + 500) / 1000 = 3, and 400 gives 0, raised to 1. The blocker keeps that
        // rounding from overwriting 2600 with 3000, and the label still shows 2600.
        m_historyLimit->setValue(qBound(1, (limit + historyLimitStep / 2) / historyLimitStep, 10));
        m_historyLimitValue->setText(QString::number(limit));
        const QSignalBlocker blockMenu(m_showMenuBarIcon);
        m_showMenuBarIcon->setChecked(Shared<bool>(showMenuBarIconKey).get());
        const QSignalBlocker blockDock(m_showDockIcon);
        m_showDockIcon->setChecked(Shared<bool>(showDockIconKey).get());
    });
}

GeneralSettings::~GeneralSettings() = default;

void GeneralSettings::showEvent(QShowEvent* event)
{
    const QSignalBlocker block(m_launchAtLogin);
    // Re-read on every show because the autostart entry can change outside the program. The
    // blocker keeps setLaunchAtLogin from running for this update.
    m_launchAtLogin->setChecked(m_isLaunchAtLoginEnabled());
    QWidget::showEvent(event);
}

void GeneralSettings::setLaunchAtLogin(bool enabled)
{
    // An empty result means success. Otherwise it holds the reason, which is shown in the message
    // below.
    const std::optional<QString> failure = m_setLaunchAtLoginEnabled(enabled);
    if (!failure) {
        m_launchAtLoginError->hide();
        return;
    }
    const QSignalBlocker block(m_launchAtLogin);
    // Puts the box back to whatever state the autostart entry actually has after the failed
    // attempt.
    m_launchAtLogin->setChecked(m_isLaunchAtLoginEnabled());
    const QString folder = m_launchAtLoginFolder();
    m_launchAtLoginError->setText(enabled
            ? tr("The autostart entry could not be written to %1: %2. Check that the folder is "
                 "writable and the disk has free space.")
                  .arg(folder, *failure)
            : tr("The autostart entry in %1 could not be removed: %2. Check that the folder is "
                 "writable.")
                  .arg(folder, *failure));
    m_launchAtLoginError->show();
}
