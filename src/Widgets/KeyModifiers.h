#pragma once

#include <QKeyEvent>

// The modifier tests of the lists' keys: Caps Lock and the keypad flag do not count, and a key "with Ctrl"
// has Ctrl and nothing else.

inline Qt::KeyboardModifiers significantModifiers(const QKeyEvent& event)
{
    return event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Exactly this one modifier (or exactly these) is held.
inline bool hasOnlyModifiers(const QKeyEvent& event, Qt::KeyboardModifiers modifiers)
{
    return significantModifiers(event) == modifiers;
}

// None of Shift, Ctrl, Alt and Meta is held.
inline bool hasNoModifier(const QKeyEvent& event)
{
    return significantModifiers(event) == Qt::NoModifier;
}
