#include "SettingsWindow/Panes/AboutSettings.h"

#include "Extensions/AppVersion.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/Panes/SettingsSection.h"
#include "SharedValues/Shared.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutSettings::AboutSettings(std::function<void(QWidget*)> checkForUpdates, QWidget* parent)
    : QWidget(parent)
{
    auto* section = new SettingsSection({}, {}, this);
    auto* version = new QLabel(appVersionText(), section);
    version->setObjectName(QStringLiteral("version"));
    version->setTextFormat(Qt::PlainText);
    auto* check = new QPushButton(tr("Check for Updates…"), section);
    check->setObjectName(QStringLiteral("checkForUpdates"));
    connect(check, &QPushButton::clicked, this, [this, checkForUpdates = std::move(checkForUpdates)] {
        if (checkForUpdates) {
            checkForUpdates(window());
        }
    });
    auto* row = new QWidget(section);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(version, 1);
    rowLayout->addWidget(check);
    section->addRow(row);

    // Read once when the pane is made; only the user's own change writes the setting.
    auto* automatic = new QCheckBox(tr("Automatically check for updates"), section);
    automatic->setObjectName(QStringLiteral("automaticallyCheckForUpdates"));
    automatic->setChecked(Shared<bool>(automaticallyCheckForUpdatesKey).get());
    connect(
        automatic, &QCheckBox::toggled, this, [](bool on) { Shared<bool>(automaticallyCheckForUpdatesKey).set(on); });
    section->addRow(automatic);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(section);
    layout->addStretch();
}

QString AboutSettings::appVersionText()
{
    return tr("Version: %1 (%2)").arg(appVersion(), appBuild());
}
