/*
 * Wraps a HotKeyGrabber for hot keys registered by code, tagging each reference with the signature
 * and recording each grab's key and Qt modifiers in m_registered. That record lets suspendWhile
 * find every registration of one combination, and skip those unregistered while its work ran.
 */
#include "Platform/HotKeys/AppHotKeys.h"

#include "Core/AppLogger.h"

#include <limits>
#include <vector>

Qt::KeyboardModifiers AppHotKeys::Modifiers::toQt() const
{
    Qt::KeyboardModifiers modifiers;
    // Command and Control both become Ctrl, so raw values 256 and 4096 give the same combination;
    // other bits are ignored. 256|512 gives Ctrl+Shift.
    if (rawValue & (command | control)) {
        modifiers |= Qt::ControlModifier;
    }
    if (rawValue & shift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (rawValue & option) {
        modifiers |= Qt::AltModifier;
    }
    return modifiers;
}

AppHotKeys::AppHotKeys(HotKeyGrabber& grabber)
    : m_grabber(grabber)
{
}

std::optional<HotKeyReference> AppHotKeys::registerHotKey(
    quint32 key, Modifiers modifiers, std::function<void()> handler)
{
    std::optional<HotKeyGrabber::Id> id;
    // Modifiers above 32 bits skip the grab, leaving id empty for the failure path below.
    if (modifiers.rawValue <= std::numeric_limits<quint32>::max()) {
        id = m_grabber.grab(key, modifiers.toQt(), std::move(handler), {});
    }
    if (!id) {
        AppLogger::log(QtCriticalMsg, [&] {
            return QStringLiteral("Failed to register hotKey: %1, Modifiers(rawValue: %2)")
                .arg(key)
                .arg(modifiers.rawValue);
        });
        return std::nullopt;
    }
    m_registered.insert_or_assign(*id, Combination{ key, modifiers.toQt() });
    return HotKeyReference{ signature, *id };
}

void AppHotKeys::unregisterHotKey(HotKeyReference reference)
{
    if (reference.signature == signature) {
        m_grabber.ungrab(reference.id);
        m_registered.erase(reference.id);
    }
}

void AppHotKeys::suspend(HotKeyReference reference)
{
    if (reference.signature == signature) {
        m_grabber.suspend(reference.id);
    }
}

bool AppHotKeys::resume(HotKeyReference reference)
{
    return reference.signature == signature && m_grabber.resume(reference.id);
}

bool AppHotKeys::suspendWhile(quint32 key, Modifiers modifiers, const std::function<void()>& work)
{
    const Qt::KeyboardModifiers qtModifiers = modifiers.toQt();
    std::vector<HotKeyReference> suspended;
    for (const auto& [id, combination] : m_registered) {
        if (combination.key == key && combination.modifiers == qtModifiers) {
            suspended.push_back(HotKeyReference{ signature, id });
        }
    }
    // The collected list is kept so that exactly these registrations are resumed after the work.
    for (const HotKeyReference reference : suspended) {
        suspend(reference);
    }
    work();
    bool resumed = true;
    for (const HotKeyReference reference : suspended) {
        // The work may have unregistered it (its handler closed the panel that owned it).
        if (m_registered.contains(reference.id)) {
            // resume is called before the && so every registration is tried even after one fails.
            resumed = resume(reference) && resumed;
        }
    }
    return resumed;
}
