#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <initializer_list>
#include <ostream>
#include <utility>

// Readable failure messages for item comparisons.
inline void PrintTo(const PasteboardItemData& item, std::ostream* out)
{
    *out << "{";
    for (const QString& type : item.types()) {
        *out << " " << type.toStdString() << "=" << item.data(type)->toPercentEncoding(" /:;").toStdString();
    }
    *out << " }";
}

// An item built from (identifier, bytes) pairs, in order.
inline PasteboardItemData item(std::initializer_list<std::pair<const char*, QByteArray>> entries)
{
    PasteboardItemData result;
    for (const auto& [type, bytes] : entries) {
        result.setData(QString::fromLatin1(type), bytes);
    }
    return result;
}

// A byte array of a literal, NUL bytes included.
template <std::size_t N> QByteArray literalBytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}
