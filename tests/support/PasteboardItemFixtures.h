#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

namespace PasteboardItemFixtures {

// One pasteboard item with the given types and data, in that order.
inline PasteboardItemData item(std::initializer_list<std::pair<QString, QByteArray>> entries)
{
    PasteboardItemData data;
    for (const auto& [type, bytes] : entries) {
        data.setData(type, bytes);
    }
    return data;
}

} // namespace PasteboardItemFixtures
