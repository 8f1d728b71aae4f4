#pragma once

#include <QtGlobal>

#include <optional>

class QKeyEvent;

// The keys the paste list handles itself (what each does, with which modifiers, is PasteListKeys).
enum class PasteListKey {
    N,
    P,
    UpArrow,
    DownArrow,
    Return,
    F,
    J,
    K,
    Slash,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Zero,
};

// The key at a position of the keyboard, by its X11 keycode (the evdev codes of every current X server):
// the letters, digits and the slash are positions, so the table answers for the key at that place whatever
// the layout prints on it. Keypad digits, keypad Enter and Escape are not in the table; nor are the arrows
// and Return, which pasteListKey(event) takes by their meaning.
std::optional<PasteListKey> pasteListKey(quint32 keycode);

// The key of an event: Up, Down and Return by the key they are, everything else by position (the event's
// native keycode). An event without a keycode (made by a program, or on a platform that has none) is taken
// by its key, the keypad left out.
std::optional<PasteListKey> pasteListKey(const QKeyEvent& event);

// The row a digit stands for: One to Nine are rows 0 to 8, Zero is row 9 (the tenth row is labelled "0").
// None for other keys.
std::optional<int> digitIndex(PasteListKey key);
