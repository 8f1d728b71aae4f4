#pragma once

#include <QtCore/qnamespace.h>

#include <optional>

// Translates Qt's key codes (as a key-sequence editor records them) into X keysyms.
namespace QtKeySymbols {

// The keysym of the key's unshifted symbol (letters in lower case, so a grab finds their key);
// nullopt for modifier keys and keys without a keysym here.
std::optional<quint32> keysymForKey(int qtKey);

} // namespace QtKeySymbols
