#pragma once

#include "Store/History/ContentType.h"
#include "Store/History/History.h"

#include <QtGlobal>

// What deciding which verbs apply to a history needs to know of it (see historyVerbApplies): a few values a
// list can hold per row, so that menus and toolbars validate without reading the histories. Any thread.
struct HistoryTraits {
    ContentType kind = ContentType::Data;
    // A plain text to copy or paste: every history with a plain-text form (hasPlainTextForm) but a colour
    // without a title (its code).
    bool hasPlainText = false;
    // Copied from a web page whose address is known (an http or https source address).
    bool hasWebSource = false;
    // The files a file history names (an int: a list holds these for every history it shows).
    int fileCount = 0;

    static HistoryTraits of(const History& history);
    // The same from what they depend on: the kind, the title, the number of files the metadata names (counted
    // for file histories only) and the metadata's source address.
    static HistoryTraits of(
        ContentType kind, const QString& title, qsizetype fileCount, const std::optional<QString>& sourceURL);
    bool operator==(const HistoryTraits&) const = default;
};

// The traits of each history, in order.
QList<HistoryTraits> historyTraits(const QList<History>& histories);
