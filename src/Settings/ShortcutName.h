#pragma once

#include "Settings/RawValue.h"

#include <QString>

// The twelve global shortcuts. The raw value is the name the shortcut's key combination is stored under
// (settings group "GlobalShortcuts"): renaming one loses the user's combination. None has a default.
enum class ShortcutName {
    ShowPasteList,
    ShowMainWindow,
    ShowPasteStack,
    ShowRecentHistories,
    PasteHistory1,
    PasteHistory2,
    PasteHistory3,
    PasteHistory4,
    PasteHistory5,
    PasteHistory6,
    PasteHistory7,
    PasteHistory8,
};

template <> struct RawValueTable<ShortcutName> {
    static constexpr std::array<std::pair<ShortcutName, QStringView>, 12> entries = { {
        { ShortcutName::ShowPasteList, u"showPasteList" },
        { ShortcutName::ShowMainWindow, u"showMainWindow" },
        { ShortcutName::ShowPasteStack, u"showPasteStack" },
        { ShortcutName::ShowRecentHistories, u"showRecentHistories" },
        { ShortcutName::PasteHistory1, u"pasteHistory1" },
        { ShortcutName::PasteHistory2, u"pasteHistory2" },
        { ShortcutName::PasteHistory3, u"pasteHistory3" },
        { ShortcutName::PasteHistory4, u"pasteHistory4" },
        { ShortcutName::PasteHistory5, u"pasteHistory5" },
        { ShortcutName::PasteHistory6, u"pasteHistory6" },
        { ShortcutName::PasteHistory7, u"pasteHistory7" },
        { ShortcutName::PasteHistory8, u"pasteHistory8" },
    } };
};

// The shortcut that pastes the n-th latest history (1 to 8).
ShortcutName pasteHistoryShortcut(int n);

// The label of the shortcut's recorder ("Show Paste List", "Paste history 1", ...); empty for
// pasteHistory7 and pasteHistory8, which have no recorder.
QString title(ShortcutName name);
