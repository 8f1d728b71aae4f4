#include "Widgets/HeldKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QShortcutEvent>
#include <QWindow>

HeldKeys::HeldKeys(QObject* parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        m_down.clear();
        m_press = Press();
    });
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (watched->isWindowType()) {
            return keyPressedOnWindow(*watched, *static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Without detectable auto-repeat the server sends a release before each repeated press; Qt marks both.
        if (watched->isWindowType() && key->nativeScanCode() != 0 && !key->isAutoRepeat()) {
            m_down.remove(key->nativeScanCode());
            if (m_press.scanCode == key->nativeScanCode()) {
                m_press = Press();
            }
        }
        break;
    }
    case QEvent::Shortcut:
        return dropsShortcut(*watched, *event);
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool HeldKeys::repeats(const QKeyEvent& key)
{
    const quint32 scanCode = key.nativeScanCode();
    if (m_press.scanCode != scanCode || m_press.timestamp != key.timestamp()) {
        m_press = Press{ .timestamp = key.timestamp(),
            .scanCode = scanCode,
            .keys = key.keyCombination(),
            .repeats = key.isAutoRepeat() || m_down.contains(scanCode) };
        m_down.insert(scanCode);
    }
    return m_press.repeats;
}

bool HeldKeys::keyPressedOnWindow(QObject& window, QKeyEvent& key)
{
    if (key.nativeScanCode() == 0 || !repeats(key) || key.isAutoRepeat()) {
        return false;
    }
    // The same key marked as a repeat, to the same window; what it made of it is the answer to the one taken.
    QKeyEvent repeat(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
        key.nativeModifiers(), key.text(), true, key.count(), key.device());
    repeat.setTimestamp(key.timestamp());
    repeat.setAccepted(key.isAccepted());
    QCoreApplication::sendEvent(&window, &repeat);
    key.setAccepted(repeat.isAccepted());
    return true;
}

bool HeldKeys::dropsShortcut(QObject& receiver, const QEvent& shortcut) const
{
    // Qt looks for shortcuts with the press as the server marked it, before the window sees the key: a repeat
    // the window did not take still reaches the shortcut that does not want repeats.
    if (!m_press.repeats || static_cast<const QShortcutEvent&>(shortcut).key() != QKeySequence(m_press.keys)) {
        return false;
    }
    if (const auto* action = qobject_cast<const QAction*>(&receiver)) {
        return !action->autoRepeat();
    }
    if (const auto* shortcutObject = qobject_cast<const QShortcut*>(&receiver)) {
        return !shortcutObject->autoRepeat();
    }
    return false;
}
