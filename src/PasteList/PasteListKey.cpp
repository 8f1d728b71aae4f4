#include "PasteList/PasteListKey.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

// Keycodes of the US layout's positions, as the evdev keycode set numbers them (the Linux input code + 8).
constexpr std::array<std::pair<quint32, PasteListKey>, 16> positions{ {
    { 10, PasteListKey::One },
    { 11, PasteListKey::Two },
    { 12, PasteListKey::Three },
    { 13, PasteListKey::Four },
    { 14, PasteListKey::Five },
    { 15, PasteListKey::Six },
    { 16, PasteListKey::Seven },
    { 17, PasteListKey::Eight },
    { 18, PasteListKey::Nine },
    { 19, PasteListKey::Zero },
    { 33, PasteListKey::P },
    { 41, PasteListKey::F },
    { 44, PasteListKey::J },
    { 45, PasteListKey::K },
    { 57, PasteListKey::N },
    { 61, PasteListKey::Slash },
} };

constexpr std::array<std::pair<int, PasteListKey>, 16> keysWithoutPosition{ {
    { Qt::Key_1, PasteListKey::One },
    { Qt::Key_2, PasteListKey::Two },
    { Qt::Key_3, PasteListKey::Three },
    { Qt::Key_4, PasteListKey::Four },
    { Qt::Key_5, PasteListKey::Five },
    { Qt::Key_6, PasteListKey::Six },
    { Qt::Key_7, PasteListKey::Seven },
    { Qt::Key_8, PasteListKey::Eight },
    { Qt::Key_9, PasteListKey::Nine },
    { Qt::Key_0, PasteListKey::Zero },
    { Qt::Key_P, PasteListKey::P },
    { Qt::Key_F, PasteListKey::F },
    { Qt::Key_J, PasteListKey::J },
    { Qt::Key_K, PasteListKey::K },
    { Qt::Key_N, PasteListKey::N },
    { Qt::Key_Slash, PasteListKey::Slash },
} };

template <typename Code, std::size_t N>
std::optional<PasteListKey> lookUp(const std::array<std::pair<Code, PasteListKey>, N>& table, Code code)
{
    for (const auto& [candidate, key] : table) {
        if (candidate == code) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PasteListKey> pasteListKey(quint32 keycode)
{
    return lookUp(positions, keycode);
}

std::optional<PasteListKey> pasteListKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up:
        return PasteListKey::UpArrow;
    case Qt::Key_Down:
        return PasteListKey::DownArrow;
    case Qt::Key_Return:
        return PasteListKey::Return;
    default:
        break;
    }
    if (event.nativeScanCode() != 0) {
        return pasteListKey(event.nativeScanCode());
    }
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        return std::nullopt;
    }
    return lookUp(keysWithoutPosition, event.key());
}

std::optional<int> digitIndex(PasteListKey key)
{
    if (key == PasteListKey::Zero) {
        return 9;
    }
    if (key >= PasteListKey::One && key <= PasteListKey::Nine) {
        return static_cast<int>(key) - static_cast<int>(PasteListKey::One);
    }
    return std::nullopt;
}
