#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class GlobalShortcuts;
class RecentHistoryPaster;
class WindowControllers;

// The twelve global shortcuts by name, each with what it does: the four window toggles and pasting the
// first to eighth most recent history. Looked up by name, never by position, so the order of the list
// cannot give a shortcut another one's action. Main thread only.
class GlobalShortcutTable final {
public:
    using Handler = std::function<void()>;

    // Both must outlive the table.
    GlobalShortcutTable(WindowControllers& windows, RecentHistoryPaster& paster);

    // The twelve names in the order their handlers are registered.
    QStringList names() const;

    // What the named shortcut does; an empty function for a name that is none of the twelve.
    Handler handler(const QString& name) const;

    // Makes every handler run when its shortcut is released. The paste list's shortcut holds the keys typed
    // after it for the list, which may take a moment to have the focus.
    void registerHandlers(GlobalShortcuts& shortcuts) const;

private:
    struct Entry {
        QString name;
        Handler handler;
        bool holdsKeysAfterPress = false;
    };
    std::vector<Entry> m_entries;
};
