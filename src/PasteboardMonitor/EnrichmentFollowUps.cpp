#include "PasteboardMonitor/EnrichmentFollowUps.h"

EnrichmentFollowUps::EnrichmentFollowUps(TextRecognizer& recognizer, LinkMetadataProvider& provider,
    const Persistence& persistence, const FaviconFiles& favicons)
    : m_imageExtractor(recognizer, persistence)
    , m_linkFetcher(provider, favicons)
{
}

void EnrichmentFollowUps::extractText(
    const QUuid& historyID, const QStringList& languages, std::shared_ptr<DatabaseWriter> database)
{
    m_imageExtractor.extractHistoryText(historyID, languages, std::move(database));
}

void EnrichmentFollowUps::fetchLinkPreview(const QUuid& historyID, std::shared_ptr<DatabaseWriter> database)
{
    m_linkFetcher.fetchLinkPreview(historyID, std::move(database));
}
