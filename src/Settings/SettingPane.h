#pragma once

#include "Settings/RawValue.h"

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
