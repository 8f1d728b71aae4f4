#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"
#include "Store/History/ContentType.h"
#include "Store/History/HistoryMetadata.h"
#include "Store/PasteboardItem/ContentHash.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// What the capture reads from a copy. Every function works on one snapshot of the pasteboard's items
// (Pasteboard::items()), so a copy is read from the display once and examined many times.
using PasteboardItems = QList<PasteboardItemData>;

// The kind of the copy, decided by the first item alone.
ContentType contentType(const PasteboardItems& items);
// The same from the first item's types and its text (textContent), for a caller that has both already.
ContentType contentType(const QStringList& firstItemTypes, const std::optional<QString>& text);

// The text of the copy: the first item's URL, else its plain text (file addresses as their paths, beside a file
// URL), else its file URL's path, else the text of its RTF, else the text of its HTML.
std::optional<QString> textContent(const PasteboardItems& items);
std::optional<QString> itemTextContent(const PasteboardItemData& item);

// Everything the new history records about its copy besides its text; `kind` is the copy's contentType.
HistoryMetadata historyMetadata(const PasteboardItems& items, ContentType kind);

// The address of the web page a copy came from (browsers add it beside copied content).
std::optional<QString> sourceURL(const PasteboardItems& items);

// The non-empty "org.nspasteboard.source" text of the first item.
std::optional<QString> sourceBundleIdentifier(const PasteboardItems& items);

QStringList firstItemTypes(const PasteboardItems& items);
std::optional<QString> firstImageType(const QStringList& types);

// A colour object on the pasteboard (X11 application/x-color: four native 16-bit RGBA channels).
std::optional<QColor> pasteboardColor(const PasteboardItems& items);

// The file URLs of all items; none when there is none.
std::optional<QList<QUrl>> pasteboardFileURLs(const PasteboardItems& items);
