#include "Settings/ShortcutName.h"

#include <QCoreApplication>

ShortcutName pasteHistoryShortcut(int n)
{
    Q_ASSERT(n >= 1 && n <= 8);
    return static_cast<ShortcutName>(static_cast<int>(ShortcutName::PasteHistory1) + n - 1);
}

QString title(ShortcutName name)
{
    switch (name) {
    case ShortcutName::ShowPasteList:
        return QCoreApplication::translate("ShortcutName", "Show Paste List");
    case ShortcutName::ShowMainWindow:
        return QCoreApplication::translate("ShortcutName", "Show main window");
    case ShortcutName::ShowPasteStack:
        return QCoreApplication::translate("ShortcutName", "Show Paste Stack");
    case ShortcutName::ShowRecentHistories:
        return QCoreApplication::translate("ShortcutName", "Show Recent Histories");
    case ShortcutName::PasteHistory7:
    case ShortcutName::PasteHistory8:
        return {};
    default:
        break;
    }
    const int n = static_cast<int>(name) - static_cast<int>(ShortcutName::PasteHistory1) + 1;
    return QCoreApplication::translate("ShortcutName", "Paste history %1").arg(n);
}
