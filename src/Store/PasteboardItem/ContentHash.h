#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QList>
#include <QString>

// SHA-256 (64 lower-case hex digits) over every item and type in order: the type identifier's UTF-8
// bytes, then its data. Types the store never keeps are left out, and so is an icon beside a file URL.
// No items hash to the digest of no bytes. A copy and a history stored from the same content by any
// other way (an edit) hash alike, so a later copy of it is recognised as the same.
QString contentHash(const QList<PasteboardItemData>& items);
