#pragma once

#include "Platform/HotKeys/HotKeyGrabber.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

// What came of setting a combination: true when it is stored and live; otherwise why nothing changed.
struct ShortcutChange {
    enum class Failure {
        None,
        Unusable, // more than one chord, or a key without a keysym
        HeldByAnotherProgram,
        NotStored, // the settings file could not be written
    };
    Failure failure = Failure::None;

    explicit operator bool() const { return failure == Failure::None; }
};

// Named system-wide shortcuts recorded by the user. Each name's key combination is kept in the
// settings file (group "GlobalShortcuts", key = the name), so it outlives the program; the
// handler registered for a name runs when the combination's key is released, not when it goes
// down. No name has a combination until one is set.
class GlobalShortcuts final : public QObject {
    Q_OBJECT

public:
    explicit GlobalShortcuts(HotKeyGrabber& grabber, QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    // The stored combination; empty when the name has none.
    QKeySequence shortcut(const QString& name) const;

    // Stores the combination under the name and makes it live at once; an empty sequence removes it.
    // Fails and keeps the earlier combination when the sequence has more than one chord or a key without
    // a keysym, when the name has a handler and another program holds the keys, or when the settings file
    // cannot be written.
    ShortcutChange setShortcut(const QString& name, const QKeySequence& sequence);

    // Sets the name's handler, replacing an earlier one, and grabs its stored combination. A
    // combination another program holds is logged and stays inactive.
    void onKeyUp(const QString& name, std::function<void()> handler);

    // The keys typed right after the name's combination wait, in order, for the window its handler brings up
    // (see HotKeyGrabber::holdKeysAfterPress), also once its combination changes.
    void holdKeysAfterPress(const QString& name);

    // The name (other than `except`) whose stored combination is `sequence`; empty when none.
    QString nameUsing(const QKeySequence& sequence, const QString& except = {}) const;

    // While paused, every grab is let go (a shortcut recorder must receive the keys itself) and no
    // handler runs; combinations set meanwhile are checked against other programs and taken on resume.
    // A combination another program took meanwhile is logged and stays inactive.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

signals:
    // The stored combination of the name changed (every recorder of that name shows it).
    void shortcutChanged(const QString& name);

private:
    struct Entry {
        std::function<void()> handler;
        std::optional<HotKeyGrabber::Id> grab;
        bool holdsKeys = false;
    };
    std::optional<HotKeyGrabber::Id> grabFor(const QString& name, const QKeySequence& sequence);
    bool store(const QString& name, const QKeySequence& sequence);

    HotKeyGrabber& m_grabber;
    std::map<QString, Entry> m_entries;
    bool m_paused = false;
};
