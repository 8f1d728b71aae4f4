#include "PasteboardMonitor/LinkFetcher.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/DisplayHost.h"
#include "Extensions/LenientURL.h"
#include "Platform/LinkMetadata/LinkMetadataProvider.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QPointer>

namespace {

// An icon counts only with its bytes.
bool hasIcon(const LinkMetadataResult& result)
{
    return result.iconData && !result.iconData->isEmpty() && result.iconURL;
}

// The link's metadata with what the page told about itself.
HistoryMetadata enriched(HistoryMetadata metadata, const LinkMetadataResult& result)
{
    if (hasIcon(result)) {
        metadata.faviconUrl = result.iconURL->toString(QUrl::FullyEncoded);
    }
    if (!metadata.urlName) {
        metadata.urlName = result.title;
    }
    return metadata;
}

void logFailedWrite(std::exception_ptr error)
{
    if (error) {
        qCInfo(lcNetwork) << "A link preview could not be stored";
    }
}

} // namespace

LinkFetcher::LinkFetcher(LinkMetadataProvider& provider, const FaviconFiles& favicons, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_favicons(favicons)
{
}

void LinkFetcher::fetchLinkPreview(const QUuid& historyID, std::shared_ptr<DatabaseWriter> database)
{
    if (!database) {
        return;
    }
    // Read through the writer's queue, so the read sees the capture's insert and leaves this thread free.
    auto title = std::make_shared<std::optional<QString>>();
    database->asyncWrite(
        [historyID, title](Database& db) {
            if (const auto history = fetchFirst<History>(db, History::byID(historyID))) {
                *title = history->title;
            }
        },
        [self = QPointer(this), historyID, title, database](std::exception_ptr error) {
            if (error) {
                qCInfo(lcNetwork) << "The link to preview could not be read";
            } else if (self && *title) {
                self->fetchPage(historyID, **title, database);
            }
        });
}

void LinkFetcher::fetchPage(const QUuid& historyID, const QString& title, std::shared_ptr<DatabaseWriter> database)
{
    const auto url = lenientURL(title);
    if (!url || !isWebURL(*url)) {
        return;
    }
    m_provider.fetch(*url, [self = QPointer(this), historyID, database](const LinkMetadataResult& result) {
        if (self) {
            self->store(historyID, result, database);
        }
    });
}

void LinkFetcher::store(
    const QUuid& historyID, const LinkMetadataResult& result, const std::shared_ptr<DatabaseWriter>& database)
{
    if (result.error) {
        // The provider's text names the host only; the copied address itself stays out of the log.
        qCInfo(lcNetwork).noquote() << "No link preview:" << *result.error;
        return;
    }
    database->asyncWrite(
        [historyID, result, favicons = m_favicons](Database& db) {
            // Read again: the history may have changed or gone since the page was requested.
            const auto history = fetchFirst<History>(db, History::byID(historyID));
            if (!history) {
                return;
            }
            const HistoryMetadata metadata = enriched(history->metadata, result);
            db.run(History::byID(historyID).updateStatement(
                { History::TableColumns::metadata.set(QString::fromUtf8(metadata.toJson())) }));
            // A file is kept only for a row that is still there. Deleting a history removes its file after
            // its own commit, and writes run one after another, so no file outlives its history.
            if (hasIcon(result) && db.changesCount() > 0) {
                favicons.saveFavicon(*result.iconData, UUIDText::uppercase(historyID));
            }
        },
        &logFailedWrite);
}
