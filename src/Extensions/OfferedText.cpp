#include "Extensions/OfferedText.h"

#include <utility>

QString offeredText(const QByteArray& bytes)
{
    if (bytes.size() > 1) {
        const auto first = static_cast<quint8>(bytes.at(0));
        const auto second = static_cast<quint8>(bytes.at(1));
        const bool bigEndian = (first == 0xfe && second == 0xff) || (first == 0 && second != 0);
        const bool littleEndian = (first == 0xff && second == 0xfe) || (first != 0 && second == 0);
        if (bigEndian || littleEndian) {
            QByteArray units = bytes;
            if (bigEndian) {
                for (qsizetype i = 0; i + 1 < units.size(); i += 2) {
                    std::swap(units[i], units[i + 1]);
                }
            }
            QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()), units.size() / 2);
            if (text.startsWith(QChar(0xfeff))) {
                text.remove(0, 1);
            }
            while (text.endsWith(QChar(0))) {
                text.chop(1);
            }
            return text;
        }
    }
    return QString::fromUtf8(bytes.endsWith('\0') ? bytes.chopped(1) : bytes);
}
