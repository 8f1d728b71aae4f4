#include "Extensions/FourCharCode.h"

#include "Extensions/GraphemeCount.h"

quint32 fourCharCode(const QString& text)
{
    if (text.isEmpty() || graphemeCount(text) != 4) {
        return 0;
    }
    quint32 code = 0;
    for (const char byte : text.toUtf8()) {
        code = code * 256U + static_cast<unsigned char>(byte);
    }
    return code;
}
