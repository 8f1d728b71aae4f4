#include "Platform/Keyboard/QtKeySymbols.h"

#include <QChar>

#include <algorithm>
#include <iterator>
#include <utility>

namespace QtKeySymbols {

namespace {

constexpr quint32 XK_F1 = 0xffbe;

constexpr std::pair<int, quint32> specialKeys[] = {
    { Qt::Key_Escape, 0xff1b },
    { Qt::Key_Tab, 0xff09 },
    { Qt::Key_Backtab, 0xfe20 },
    { Qt::Key_Backspace, 0xff08 },
    { Qt::Key_Return, 0xff0d },
    { Qt::Key_Enter, 0xff8d },
    { Qt::Key_Insert, 0xff63 },
    { Qt::Key_Delete, 0xffff },
    { Qt::Key_Pause, 0xff13 },
    { Qt::Key_Print, 0xff61 },
    { Qt::Key_SysReq, 0xff15 },
    { Qt::Key_Clear, 0xff0b },
    { Qt::Key_Home, 0xff50 },
    { Qt::Key_End, 0xff57 },
    { Qt::Key_Left, 0xff51 },
    { Qt::Key_Up, 0xff52 },
    { Qt::Key_Right, 0xff53 },
    { Qt::Key_Down, 0xff54 },
    { Qt::Key_PageUp, 0xff55 },
    { Qt::Key_PageDown, 0xff56 },
    { Qt::Key_Menu, 0xff67 },
};

} // namespace

std::optional<quint32> keysymForKey(int qtKey)
{
    // Latin-1 keys share their code with the keysym; Qt names letters by their capital.
    if ((qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) || (qtKey >= 0xa0 && qtKey <= 0xff)) {
        return QChar(static_cast<char16_t>(qtKey)).toLower().unicode();
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35) {
        return XK_F1 + static_cast<quint32>(qtKey - Qt::Key_F1);
    }
    const auto found = std::find_if(std::begin(specialKeys), std::end(specialKeys),
        [qtKey](const std::pair<int, quint32>& entry) { return entry.first == qtKey; });
    if (found != std::end(specialKeys)) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace QtKeySymbols
