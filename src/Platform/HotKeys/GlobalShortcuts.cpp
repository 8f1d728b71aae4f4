/*
 * Keeps global shortcuts in the GlobalShortcuts group of the settings file and binds each name
 * that has a handler to a grab whose release callback runs that handler. Entries are created by
 * onKeyUp or holdKeysAfterPress; setShortcut grabs again only for names that have a handler and
 * otherwise just stores the sequence, which onKeyUp reads later. While paused every grab, new ones
 * too, is suspended, and a grab that cannot be resumed is dropped. The destructor lets every
 * remaining grab go.
 */
#include "Platform/HotKeys/GlobalShortcuts.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"
#include "Core/SettingsFile.h"
#include "Platform/Keyboard/QtKeySymbols.h"

#include <QSettings>

namespace {

const QString groupName = QStringLiteral("GlobalShortcuts");

QSettings settings()
{
    // A new QSettings each time, so every read sees the file as last written.
    return QSettings(AppPaths::settingsFile(), QSettings::IniFormat);
}

// The sequences a single grab can stand for: one chord of one key that has a keysym.
std::optional<quint32> keysymOf(const QKeySequence& sequence)
{
    // "Ctrl+K, Ctrl+C" has two chords and gives none; so does a key with no keysym.
    if (sequence.count() != 1) {
        return std::nullopt;
    }
    return QtKeySymbols::keysymForKey(sequence[0].key());
}

} // namespace

GlobalShortcuts::GlobalShortcuts(HotKeyGrabber& grabber, QObject* parent)
    : QObject(parent)
    , m_grabber(grabber)
{
}

GlobalShortcuts::~GlobalShortcuts()
{
    for (const auto& [name, entry] : m_entries) {
        if (entry.grab) {
            m_grabber.ungrab(*entry.grab);
        }
    }
}

QKeySequence GlobalShortcuts::shortcut(const QString& name) const
{
    QSettings stored = settings();
    stored.beginGroup(groupName);
    return QKeySequence::fromString(stored.value(name).toString(), QKeySequence::PortableText);
}

ShortcutChange GlobalShortcuts::setShortcut(const QString& name, const QKeySequence& sequence)
{
    using Failure = ShortcutChange::Failure;
    // An empty sequence is allowed and clears the shortcut.
    if (!sequence.isEmpty() && !keysymOf(sequence)) {
        return { Failure::Unusable };
    }
    Entry* entry = m_entries.contains(name) ? &m_entries[name] : nullptr;
    std::optional<HotKeyGrabber::Id> newGrab;
    // A name without a handler, or an empty sequence, takes no new grab; any old grab is let go
    // below and entry->grab becomes empty.
    if (entry && entry->handler && !sequence.isEmpty()) {
        newGrab = grabFor(name, sequence);
        if (!newGrab) {
            return { Failure::HeldByAnotherProgram };
        }
    }
    // The new grab is taken before the old one goes, and the combination stored before either changes, so a
    // refused combination changes nothing.
    if (!store(name, sequence)) {
        if (newGrab) {
            m_grabber.ungrab(*newGrab);
        }
        return { Failure::NotStored };
    }
    // A grab taken while paused is suspended at once, matching the other grabs.
    if (newGrab && m_paused) {
        m_grabber.suspend(*newGrab);
    }
    if (entry) {
        if (entry->grab) {
            m_grabber.ungrab(*entry->grab);
        }
        entry->grab = newGrab;
    }
    emit shortcutChanged(name);
    return {};
}

void GlobalShortcuts::onKeyUp(const QString& name, std::function<void()> handler)
{
    // operator[] creates the entry; the old grab goes before the new one is taken, so a stored
    // sequence that cannot be grabbed leaves the name without a grab. An empty handler unbinds the
    // name.
    Entry& entry = m_entries[name];
    if (entry.grab) {
        m_grabber.ungrab(*entry.grab);
        entry.grab.reset();
    }
    entry.handler = std::move(handler);
    const QKeySequence sequence = shortcut(name);
    if (entry.handler && !sequence.isEmpty()) {
        entry.grab = grabFor(name, sequence);
        if (entry.grab && m_paused) {
            m_grabber.suspend(*entry.grab);
        }
    }
}

void GlobalShortcuts::holdKeysAfterPress(const QString& name)
{
    Entry& entry = m_entries[name];
    // Remembered so grabFor also applies it to grabs taken later.
    entry.holdsKeys = true;
    if (entry.grab) {
        m_grabber.holdKeysAfterPress(*entry.grab);
    }
}

QString GlobalShortcuts::nameUsing(const QKeySequence& sequence, const QString& except) const
{
    if (sequence.isEmpty()) {
        return {};
    }
    QSettings stored = settings();
    stored.beginGroup(groupName);
    for (const QString& name : stored.childKeys()) {
        if (name != except
            && QKeySequence::fromString(stored.value(name).toString(), QKeySequence::PortableText) == sequence) {
            return name;
        }
    }
    return {};
}

void GlobalShortcuts::setPaused(bool paused)
{
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    for (auto& [name, entry] : m_entries) {
        if (!entry.grab) {
            continue;
        }
        if (paused) {
            m_grabber.suspend(*entry.grab);
        } else if (!m_grabber.resume(*entry.grab)) {
            qCWarning(lcKeyboard).noquote() << "Global shortcut" << name << "cannot be used: another program took it";
            m_grabber.ungrab(*entry.grab);
            entry.grab.reset();
        }
    }
}

std::optional<HotKeyGrabber::Id> GlobalShortcuts::grabFor(const QString& name, const QKeySequence& sequence)
{
    const std::optional<quint32> keysym = keysymOf(sequence);
    std::optional<HotKeyGrabber::Id> id;
    if (keysym) {
        // The handler is looked up when the key comes up, so a later onKeyUp replaces it in place.
        id = m_grabber.grab(*keysym, sequence[0].keyboardModifiers(), {}, [this, name] {
            const auto it = m_entries.find(name);
            if (it != m_entries.end() && it->second.handler) {
                it->second.handler();
            }
        });
    }
    if (const auto entry = m_entries.find(name); id && entry != m_entries.end() && entry->second.holdsKeys) {
        m_grabber.holdKeysAfterPress(*id);
    }
    if (!id) {
        qCWarning(lcKeyboard).noquote() << "Global shortcut" << name << "("
                                        << sequence.toString(QKeySequence::PortableText)
                                        << ") cannot be used: another program holds it";
    }
    return id;
}

bool GlobalShortcuts::store(const QString& name, const QKeySequence& sequence)
{
    // A damaged file is only written after a copy of it is kept; otherwise nothing is stored.
    const bool damaged = SettingsFile::isDamaged(AppPaths::settingsFile());
    if (damaged && !SettingsFile::keepDamagedCopy(AppPaths::settingsFile())) {
        qCWarning(lcKeyboard).noquote() << "Not storing the global shortcut" << name;
        return false;
    }
    QSettings stored = settings();
    stored.beginGroup(groupName);
    const QVariant before = stored.value(name);
    const auto write = [&](const QVariant& value) {
        // An invalid value removes the key, so an empty sequence, or restoring a name that was
        // absent, deletes it.
        if (value.isValid()) {
            stored.setValue(name, value);
        } else {
            stored.remove(name);
        }
        SettingsFile::sync(stored);
    };
    write(sequence.isEmpty() ? QVariant() : QVariant(sequence.toString(QKeySequence::PortableText)));
    if (SettingsFile::wasWritten(stored, damaged)) {
        return true;
    }
    qCWarning(lcKeyboard).noquote() << "Global shortcut" << name << "could not be stored in" << stored.fileName();
    // The unwritten value would otherwise still be read back for the rest of the run.
    write(before);
    return false;
}
