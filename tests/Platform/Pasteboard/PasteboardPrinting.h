#pragma once

#include "Platform/PasteboardItemData.h"

#include <ostream>

// Readable failure messages for item comparisons.
inline void PrintTo(const PasteboardItemData& item, std::ostream* out)
{
    *out << "{";
    for (const QString& type : item.types()) {
        *out << " " << type.toStdString() << "=" << item.data(type)->toPercentEncoding(" /:;").toStdString();
    }
    *out << " }";
}

// A byte array of a literal, NUL bytes included.
template <std::size_t N>
QByteArray literalBytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}
