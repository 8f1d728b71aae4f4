#pragma once

#include "Platform/HotKeys/HotKeyGrabber.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// Records grabs and lets a test press and release the grabbed keys.
class FakeHotKeyGrabber final : public HotKeyGrabber {
public:
    struct Key {
        quint32 keysym;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const
        {
            return std::pair(keysym, modifiers.toInt()) < std::pair(other.keysym, other.modifiers.toInt());
        }
    };

    std::optional<Id> grab(
        quint32 keysym, Qt::KeyboardModifiers modifiers, Handler onPress, Handler onRelease) override;
    void ungrab(Id id) override;
    void suspend(Id id) override;
    bool resume(Id id) override;
    void holdKeysAfterPress(Id id) override;
    void releaseHeldKeys() override { }

    // Whether the grab holds the keys typed after its key's press.
    bool holdsKeysAfterPress(Id id) const;

    // Makes every later grab (and resume) of this key fail, as if another program held it.
    void refuse(Key key) { m_refused.insert(key); }

    // The keys currently grabbed and not suspended, one entry per grab.
    std::vector<Key> grabbed() const;
    bool isSuspended(Id id) const;

    // Acts like the user: runs the handlers of every live grab of the key.
    void press(Key key);
    void release(Key key);

private:
    struct Registration {
        Key key;
        Handler onPress;
        Handler onRelease;
        bool suspended = false;
        bool holdsKeys = false;
    };
    void run(Key key, Handler Registration::*handler);

    std::map<Id, Registration> m_registrations;
    std::set<Key> m_refused;
    Id m_nextId = 1;
};
