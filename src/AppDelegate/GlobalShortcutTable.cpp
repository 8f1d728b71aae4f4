#include "AppDelegate/GlobalShortcutTable.h"

#include "AppDelegate/RecentHistoryPaster.h"
#include "AppDelegate/WindowControllers.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Settings/ShortcutName.h"

namespace {

constexpr int pastedHistories = 8;

} // namespace

GlobalShortcutTable::GlobalShortcutTable(WindowControllers& windows, RecentHistoryPaster& paster)
    : m_entries{
        { rawValue(ShortcutName::ShowPasteList), [&windows] { windows.togglePasteList(); }, true },
        { rawValue(ShortcutName::ShowPasteStack), [&windows] { windows.togglePasteStack(); } },
        { rawValue(ShortcutName::ShowMainWindow), [&windows] { windows.toggleMainWindow(); } },
        { rawValue(ShortcutName::ShowRecentHistories), [&windows] { windows.toggleRecentHistories(); } },
    }
{
    for (int n = 1; n <= pastedHistories; ++n) {
        m_entries.push_back({ rawValue(pasteHistoryShortcut(n)), [&paster, n] { paster.paste(n); } });
    }
}

QStringList GlobalShortcutTable::names() const
{
    QStringList names;
    for (const Entry& entry : m_entries) {
        names.append(entry.name);
    }
    return names;
}

GlobalShortcutTable::Handler GlobalShortcutTable::handler(const QString& name) const
{
    for (const Entry& entry : m_entries) {
        if (entry.name == name) {
            return entry.handler;
        }
    }
    return {};
}

void GlobalShortcutTable::registerHandlers(GlobalShortcuts& shortcuts) const
{
    for (const Entry& entry : m_entries) {
        if (entry.holdsKeysAfterPress) {
            shortcuts.holdKeysAfterPress(entry.name);
        }
        shortcuts.onKeyUp(entry.name, entry.handler);
    }
}
