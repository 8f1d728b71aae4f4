#pragma once

#include "Platform/LinkMetadata/LinkMetadataResult.h"
#include "Store/Favicons/FaviconFiles.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class LinkMetadataProvider;

// Enriches a copied web address with its page's title and icon: the title becomes the history's
// `urlName` (when it had none), the icon's address its `faviconUrl`, and the icon's bytes a favicon file
// named by the history's id. Lives on the main thread; the database is read and written on its own
// worker, and the page is loaded by the provider. Failures store nothing and are only logged.
class LinkFetcher final : public QObject {
public:
    // The provider must outlive the fetcher. Favicon files go to the folder of `favicons`.
    LinkFetcher(LinkMetadataProvider& provider, const FaviconFiles& favicons, QObject* parent = nullptr);

    // Starts the preview of a stored history and returns at once. Only a title that reads as an http or
    // https address leads to a request. A page that answers after the fetcher was destroyed is not stored.
    void fetchLinkPreview(const QUuid& historyID, std::shared_ptr<DatabaseWriter> database);

private:
    void fetchPage(const QUuid& historyID, const QString& title, std::shared_ptr<DatabaseWriter> database);
    void store(
        const QUuid& historyID, const LinkMetadataResult& result, const std::shared_ptr<DatabaseWriter>& database);

    LinkMetadataProvider& m_provider;
    FaviconFiles m_favicons;
};
