#include "Platform/HotKeys/AppHotKeys.h"

#include "Core/AppLogger.h"

#include <limits>

Qt::KeyboardModifiers AppHotKeys::Modifiers::toQt() const
{
    Qt::KeyboardModifiers modifiers;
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
    return HotKeyReference{ signature, *id };
}

void AppHotKeys::unregisterHotKey(HotKeyReference reference)
{
    if (reference.signature == signature) {
        m_grabber.ungrab(reference.id);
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
