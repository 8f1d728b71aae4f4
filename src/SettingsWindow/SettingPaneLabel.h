#pragma once

#include "Settings/SettingPane.h"

#include <QIcon>

// The icon of a pane in the settings window's sidebar: the pane's symbol in white on a rounded square
// of the pane's colour.
QIcon settingPaneIcon(SettingPane pane);
