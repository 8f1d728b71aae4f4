#include "Extensions/FourCharCode.h"

#include <QTextBoundaryFinder>

namespace {

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

} // namespace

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
