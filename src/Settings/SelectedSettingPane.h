#pragma once

#include "Settings/SettingPane.h"
#include "SharedValues/SharedKey.h"

#include <optional>

// The pane the settings window shows. It survives restarts as the pane's raw value; a stored
// text that names no pane reads as General.
inline std::optional<SettingPane> settingPaneFromStoredText(const QString& text)
{
    return fromRawValue<SettingPane>(text);
}

template <>
struct SharedValueTraits<SettingPane> : TextRawValue<SettingPane, &rawValue<SettingPane>, &settingPaneFromStoredText> {
};

inline const SharedKey<SettingPane> selectedSettingPaneKey
    = SharedKey<SettingPane>::settings(QStringLiteral("selectedSettingPane"), SettingPane::General);
