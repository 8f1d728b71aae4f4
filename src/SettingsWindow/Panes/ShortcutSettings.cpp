#include "SettingsWindow/Panes/ShortcutSettings.h"

#include "SettingsWindow/Panes/SettingsSection.h"
#include "Widgets/ShortcutRecorder.h"

#include <QVBoxLayout>

ShortcutSettings::ShortcutSettings(GlobalShortcuts& shortcuts, QWidget* parent)
    : QWidget(parent)
{
    const auto addRecorders = [&](SettingsSection* section, std::initializer_list<ShortcutName> names) {
        for (const ShortcutName name : names) {
            auto* recorder = new ShortcutRecorder(shortcuts, rawValue(name), section);
            section->addRow(title(name), recorder);
            m_recorders.emplace(name, recorder);
        }
    };
    auto* windows = new SettingsSection({}, {}, this);
    addRecorders(windows,
        { ShortcutName::ShowPasteList, ShortcutName::ShowPasteStack, ShortcutName::ShowRecentHistories,
            ShortcutName::ShowMainWindow });
    auto* recent = new SettingsSection(tr("Recent Histories"), {}, this);
    addRecorders(recent,
        { ShortcutName::PasteHistory1, ShortcutName::PasteHistory2, ShortcutName::PasteHistory3,
            ShortcutName::PasteHistory4, ShortcutName::PasteHistory5, ShortcutName::PasteHistory6 });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(windows);
    layout->addWidget(recent);
    layout->addStretch();
}

ShortcutRecorder* ShortcutSettings::recorder(ShortcutName name) const
{
    const auto found = m_recorders.find(name);
    return found == m_recorders.end() ? nullptr : found->second;
}
