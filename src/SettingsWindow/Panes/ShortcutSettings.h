#pragma once

#include "Settings/ShortcutName.h"

#include <QWidget>

#include <map>

class GlobalShortcuts;
class ShortcutRecorder;

// The Shortcuts pane: a recorder for each global shortcut the user can set (all but the seventh and
// eighth paste-history shortcuts), the window shortcuts first and the paste-history ones under
// "Recent Histories".
class ShortcutSettings final : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutSettings(GlobalShortcuts& shortcuts, QWidget* parent = nullptr);

    // The recorder of a name; null for the names without one.
    ShortcutRecorder* recorder(ShortcutName name) const;

private:
    std::map<ShortcutName, ShortcutRecorder*> m_recorders;
};
