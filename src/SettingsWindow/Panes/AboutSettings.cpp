#include "SettingsWindow/Panes/AboutSettings.h"

#include "Extensions/AppVersion.h"
#include "SettingsWindow/Panes/SettingsSection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutSettings::AboutSettings(SettingsWindowServices::Updater updater, QWidget* parent)
    : QWidget(parent)
{
    auto* section = new SettingsSection({}, {}, this);
    auto* version = new QLabel(appVersionText(), section);
    version->setObjectName(QStringLiteral("version"));
    version->setTextFormat(Qt::PlainText);
    auto* check = new QPushButton(tr("Check for Updates…"), section);
    check->setObjectName(QStringLiteral("checkForUpdates"));
    connect(check, &QPushButton::clicked, this, [this, checkForUpdates = updater.checkForUpdates] {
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

    auto* automatic = new QCheckBox(tr("Automatically check for updates"), section);
    automatic->setObjectName(QStringLiteral("automaticallyCheckForUpdates"));
    automatic->setChecked(updater.automaticallyChecksForUpdates && updater.automaticallyChecksForUpdates());
    connect(automatic, &QCheckBox::toggled, this, [set = updater.setAutomaticallyChecksForUpdates](bool on) {
        if (set) {
            set(on);
        }
    });
    section->addRow(automatic);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(section);
    layout->addStretch();
}

QString AboutSettings::appVersionText()
{
    return tr("Version: %1 (%2)").arg(appVersion(), appBuild());
}
