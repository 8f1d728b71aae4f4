#pragma once

#include "Settings/RawValue.h"
#include "SharedValues/SharedValueTraits.h"

// The panes of the settings window; the raw value is what "selectedSettingPane" and the
// quorvane://settings/<pane> links hold.
enum class SettingPane { General, Behaviors, Shortcuts, IgnoreApps, About };

template <> struct RawValueTable<SettingPane> {
    static constexpr std::array<std::pair<SettingPane, QStringView>, 5> entries = { {
        { SettingPane::General, u"general" },
        { SettingPane::Behaviors, u"behaviors" },
        { SettingPane::Shortcuts, u"shortcuts" },
        { SettingPane::IgnoreApps, u"ignore-apps" },
        { SettingPane::About, u"about" },
    } };
};

// Kept as the pane's raw value; a stored text that names no pane reads as the key's default.
template <>
struct SharedValueTraits<SettingPane>
    : TextRawValue<SettingPane, &rawValue<SettingPane>, &fromRawValueText<SettingPane>> {
};

// "General", "Behaviors", "Shortcuts", "Ignore Applications", "About".
QString title(SettingPane pane);

// The symbol the settings window's sidebar shows for the pane (see symbolIcon): "gear", "keyboard", ...
QString symbolName(SettingPane pane);
