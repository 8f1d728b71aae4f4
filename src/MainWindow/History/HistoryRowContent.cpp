/*
 * Turns stored histories into shared, read-only row contents keyed by history id. loadHistoryRows
 * fetches the histories through fetchHistoriesByID, either inside a DatabaseWriter read or in a
 * Database read already open, and makeRow derives the shown text, kind, details and thumbnail flag
 * before trimming the history it keeps.
 */
#include "MainWindow/History/HistoryRowContent.h"

#include "Database/DatabaseWriter.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/HistoryMetadataText.h"
#include "Store/History/HistoryRowPicture.h"
#include "Store/History/HistoryTypeDescription.h"

namespace {

// Images always have a thumbnail, links only with a favicon URL, files only when they are a single
// media file.
bool hasThumbnail(const History& history)
{
    switch (history.contentType) {
    case ContentType::Image:
        return true;
    case ContentType::URL:
        return history.metadata.faviconUrl.has_value();
    case ContentType::File: // a picture is made of a single media file
        return isSingleMediaFile(history);
    default:
        return false;
    }
}

std::shared_ptr<const HistoryRowContent> makeRow(History history)
{
    auto row = std::make_shared<HistoryRowContent>();
    row->typeDescription = typeDescription(history);
    row->details = metadataText(history);
    row->hasThumbnail = hasThumbnail(history);
    // A URL name of only spaces trims to empty, so such a link is treated as having no title.
    if (history.contentType == ContentType::URL && history.metadata.urlName) {
        row->linkTitle = history.metadata.urlName->trimmed();
    }
    // With a link title the title is cut as it stands, without historyRowText's folding; otherwise
    // historyRowText shapes it.
    row->text = row->linkTitle.isEmpty() ? historyRowText(history.title) : history.title.left(maximumTitleLength);
    // Cut only after the row text is made, so historyRowText sees the whole title.
    history.title.truncate(maximumTitleLength);
    history.textContent.clear();
    row->history = std::move(history);
    return row;
}

} // namespace

QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(DatabaseWriter& reader, const QList<QUuid>& ids)
{
    return reader.read([&](Database& db) { return loadHistoryRows(db, ids); });
}

QHash<QUuid, std::shared_ptr<const HistoryRowContent>> loadHistoryRows(Database& db, const QList<QUuid>& ids)
{
    QHash<QUuid, std::shared_ptr<const HistoryRowContent>> rows;
    for (History& history : fetchHistoriesByID(db, ids)) {
        // Read before the move: the argument order of insert is unspecified, so history.id could
        // be read from a moved-from history.
        const QUuid id = history.id;
        // Ids with no stored history get no entry; a repeated id keeps a single entry.
        rows.insert(id, makeRow(std::move(history)));
    }
    return rows;
}
