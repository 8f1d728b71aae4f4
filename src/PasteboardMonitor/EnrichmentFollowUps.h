#pragma once

#include "PasteboardMonitor/CaptureFollowUps.h"
#include "PasteboardMonitor/ImageExtractor.h"
#include "PasteboardMonitor/LinkFetcher.h"

class FaviconFiles;
class LinkMetadataProvider;
class Persistence;
class TextRecognizer;

// The capture's follow-ups as the program runs them: text recognition with an ImageExtractor and link
// previews with a LinkFetcher. Lives on the main thread. The recognizer, the provider and the persistence
// must outlive it; destroying it waits for recognitions under way and drops pending link previews.
// Favicons go to the folder of `favicons`.
class EnrichmentFollowUps final : public CaptureFollowUps {
public:
    EnrichmentFollowUps(TextRecognizer& recognizer, LinkMetadataProvider& provider, const Persistence& persistence,
        const FaviconFiles& favicons);

    void extractText(
        const QUuid& historyID, const QStringList& languages, std::shared_ptr<DatabaseWriter> database) override;
    void fetchLinkPreview(const QUuid& historyID, std::shared_ptr<DatabaseWriter> database) override;

    ImageExtractor& imageExtractor() { return m_imageExtractor; }
    LinkFetcher& linkFetcher() { return m_linkFetcher; }

private:
    ImageExtractor m_imageExtractor;
    LinkFetcher m_linkFetcher;
};
