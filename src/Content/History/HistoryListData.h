#pragma once

#include "Database/SqlStatement.h"
#include "Extensions/StyledText.h"
#include "PasteStack/HistoryRowContent.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Store/History/History.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class Database;
class DatabaseWriter;

// What the main window's history list reads. The list itself holds only one entry per listed history; what a
// row shows is read in batches for the rows on screen. Every function here may run on any thread.

// One listed history: its id, a number that changes when what its row shows changes (its copy date or its
// metadata: a link preview or text recognition arriving), and its kind, which the menus decide on.
struct HistoryListEntry {
    QUuid id;
    size_t revision = 0;
    ContentType contentType = ContentType::Data;

    bool operator==(const HistoryListEntry&) const = default;
};

// The statement of historiesQuery(text, list, order) narrowed to the few columns an entry needs: the filter,
// the search and the order are the store's. It reads the setting "extractTextFromImages" now, so it is made
// on the main thread (inside an observation, the setting's changes re-run it).
SqlStatement historyListEntriesStatement(const QString& text, HistoryList list, HistorySortOrder order);
// The entries that statement gives, in its order. Throws DatabaseError.
QList<HistoryListEntry> fetchHistoryListEntries(Database& db, const SqlStatement& statement);

// What one row shows, made from the stored history off the main thread.
struct HistoryRowContent {
    // The history with its title cut to maximumTitleLength characters (the rest is never shown); every other
    // field as stored. Not for actions: they read the whole history.
    History history;
    // The text of the row: the trimmed start of the title with blank lines folded; empty for an empty title.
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

// At most this many characters of a title are prepared for a row (the row text is historyRowText's).
inline constexpr qsizetype maximumTitleLength = historyRowTextLength;

// The rows of the histories with these ids that still exist, read in one query per few hundred ids.
QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(DatabaseWriter& reader, const QList<QUuid>& ids);

// Whole histories by id, in the order of the ids; ids that no longer exist are left out. Throws DatabaseError.
QList<History> fetchHistoriesByID(Database& db, const QList<QUuid>& ids);
// The same in a read of its own; an error gives none.
QList<History> fetchHistoriesByID(DatabaseWriter* reader, const QList<QUuid>& ids);
