#pragma once

#include "Extensions/StyledText.h"
#include "HistoryRow/HistoryRowText.h"
#include "Store/History/History.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class Database;
class DatabaseWriter;

// What one row shows, made from the stored history off the main thread.
struct HistoryRowContent {
    // The history with its title cut to maximumTitleLength characters (the rest is never shown); every other
    // field as stored. Not for actions: they read the whole history.
    History history;
    // The text of the row: the trimmed start of the title with blank lines folded (historyRowText); empty for a
    // title of only spaces and line breaks, and for an empty title, which shows "No Preview" (showsNoPreview).
    QString text;
    // A link's page title, shown above the link; empty when the history has none.
    QString linkTitle;
    // The kind ("Plain Text", "PNG image", "3 files") and the kind's details ("12 characters", "800 × 600").
    QString typeDescription;
    std::optional<StyledText> details;
    // Whether the row shows an image besides its text: an image's thumbnail, a single image file's thumbnail
    // or a link's page icon.
    bool hasThumbnail = false;
};

// A row's content read together with its history's list entry, and the revision of that entry.
struct HistoryRowRead {
    size_t revision = 0;
    std::shared_ptr<const HistoryRowContent> content;
};

// At most this many characters of a title are prepared for a row (the row text is historyRowText's).
inline constexpr qsizetype maximumTitleLength = historyRowTextLength;

// The rows of the histories with these ids that still exist, read in one query per few hundred ids.
QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(DatabaseWriter& reader, const QList<QUuid>& ids);
// The same, read in a read the caller has open. Throws DatabaseError.
QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(Database& db, const QList<QUuid>& ids);
