#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

class QMimeData;

// The one place where stored type identifiers meet X11 selection targets and MIME types, both ways.
//
// X11 has one item per selection, so reading turns a text/uri-list of N entries into N items (a file://
// entry gives "public.file-url", any other scheme "public.url") and puts every other representation on the
// first item; writing merges several items back into one selection. Text, RTF, HTML, the five image
// types, colours and links are translated; meta targets are dropped; anything else travels under its own
// name, so marker types like "org.nspasteboard.TransientType" reach other programs unchanged.
class PasteboardTypeMap final {
public:
    // One representation a selection offers: an X11 target (a MIME type or an atom name) and its bytes.
    struct Target {
        QString name;
        QByteArray data;
        bool operator==(const Target& other) const = default;
    };

    // Gives the bytes of one offered target; none when the owner refused it or went away.
    using Fetch = std::function<std::optional<QByteArray>(const QString& target)>;

    // The items of one selection whose owner offers `targets` (in the owner's order). Each target is
    // fetched at most once, and only when it is needed; of the targets kept under their own name, only the first
    // `maximumOtherTargets`, the others are left out. Empty when nothing usable is offered.
    static QList<PasteboardItemData> itemsFromTargets(const QStringList& targets, const Fetch& fetch,
        qsizetype maximumOtherTargets = std::numeric_limits<qsizetype>::max());
    static QList<PasteboardItemData> itemsFromTargets(const QList<Target>& targets);

    // The same for data that Qt already received (a drop, or this process's own clipboard). Qt names
    // UTF8_STRING "text/plain" there and text/x-moz-url "text/uri-list"; both are read like the originals.
    static QList<PasteboardItemData> itemsFromMimeData(const QMimeData& mimeData);

    // The stored types that content offered under these targets may give, decided by the names alone (nothing
    // is fetched): a text/uri-list may give file URLs, links or both; meta targets give none; any other target
    // gives its own name.
    static QSet<QString> typesOfTargets(const QStringList& targets);

    // What one selection offers for the items: the union of their file and link URLs as one
    // text/uri-list and, for every other type, the value of the first item that carries it. Text is
    // offered as UTF8_STRING, text/plain;charset=utf-8 and text/plain. Files offer their paths as text, one a
    // line, as file managers do, where the items have no text or only the files' addresses as text.
    // "public.url-name" has no target of its own and is left out. Empty when the items carry nothing.
    static QList<Target> targetsForItems(const QList<PasteboardItemData>& items);

    // TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, DELETE, INCR and Qt's application/x-qt-image: parts
    // of the selection protocol or of Qt's conversions, never content.
    static bool isMetaTarget(const QString& target);

    // LibreOffice's text/rtf and text/html and file managers' text/uri-list end in a NUL byte. The bytes
    // are stored as offered; whatever parses them drops that one NUL first.
    static QByteArray withoutTrailingNul(const QByteArray& bytes);
};
