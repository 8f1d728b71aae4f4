/*
 * Test double of HotKeyGrabber that keeps registrations in a map ordered by id, handing out
 * increasing ids from 1. Grabs and resumes of a refused key fail, suspended registrations are
 * skipped by press, release and grabbed, and ungrab, suspend and holdKeysAfterPress ignore unknown
 * ids.
 */
#include "Platform/HotKeys/FakeHotKeyGrabber.h"

std::optional<HotKeyGrabber::Id> FakeHotKeyGrabber::grab(
    quint32 keysym, Qt::KeyboardModifiers modifiers, Handler onPress, Handler onRelease)
{
    const Key key{ keysym, modifiers };
    if (m_refused.contains(key)) {
        return std::nullopt;
    }
    // Ids are never reused, so a stale id after ungrab matches nothing.
    const Id id = m_nextId++;
    m_registrations.emplace(id, Registration{ key, std::move(onPress), std::move(onRelease) });
    return id;
}

void FakeHotKeyGrabber::ungrab(Id id)
{
    m_registrations.erase(id);
}

void FakeHotKeyGrabber::suspend(Id id)
{
    if (const auto it = m_registrations.find(id); it != m_registrations.end()) {
        it->second.suspended = true;
    }
}

bool FakeHotKeyGrabber::resume(Id id)
{
    const auto it = m_registrations.find(id);
    // A failed resume leaves the registration suspended, as when another program took the key.
    if (it == m_registrations.end() || m_refused.contains(it->second.key)) {
        return false;
    }
    it->second.suspended = false;
    return true;
}

std::vector<FakeHotKeyGrabber::Key> FakeHotKeyGrabber::grabbed() const
{
    std::vector<Key> keys;
    for (const auto& [id, registration] : m_registrations) {
        if (!registration.suspended) {
            keys.push_back(registration.key);
        }
    }
    return keys;
}

bool FakeHotKeyGrabber::isSuspended(Id id) const
{
    const auto it = m_registrations.find(id);
    return it != m_registrations.end() && it->second.suspended;
}

void FakeHotKeyGrabber::holdKeysAfterPress(Id id)
{
    const auto it = m_registrations.find(id);
    if (it != m_registrations.end()) {
        it->second.holdsKeys = true;
    }
}

bool FakeHotKeyGrabber::holdsKeysAfterPress(Id id) const
{
    const auto it = m_registrations.find(id);
    return it != m_registrations.end() && it->second.holdsKeys;
}

void FakeHotKeyGrabber::press(Key key)
{
    run(key, &Registration::onPress);
}

void FakeHotKeyGrabber::release(Key key)
{
    run(key, &Registration::onRelease);
}

void FakeHotKeyGrabber::run(Key key, Handler Registration::*handler)
{
    std::vector<Id> ids;
    for (const auto& [id, registration] : m_registrations) {
        // Ids are collected first and looked up again, because a handler may ungrab registrations;
        // one removed by an earlier handler is skipped, and grabs added by a handler are not run
        // for this press.
        if (registration.key == key && !registration.suspended) {
            ids.push_back(id);
        }
    }
    for (const Id id : ids) {
        const auto it = m_registrations.find(id);
        if (it == m_registrations.end()) {
            continue;
        }
        // The handler is copied so the call still works when it ungrabs its own registration.
        const Handler call = it->second.*handler;
        if (call) {
            call();
        }
    }
}
