#pragma once

#include "Platform/LinkMetadata/LinkMetadataProvider.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QThreadPool>

#include <chrono>

// Fetches link previews over http and https with Qt's network access manager. Lives on the main thread.
// The page is loaded once (redirects followed safely, size and time bounded, no cookies, no credentials);
// its title comes from the HTML, and its icon is the largest of the icons it declares that are images
// (sized from their headers where the format allows; "apple-touch-icon" kinds tried first). No icon is
// guessed when the page declares none. Destroying the provider never waits for more than the one bounded
// step already running on its workers (HtmlLinkPage parses any page in milliseconds).
class NetworkLinkMetadataProvider final : public QObject, public LinkMetadataProvider {
public:
    struct Limits {
        std::chrono::milliseconds pageTimeout = std::chrono::seconds(10);
        std::chrono::milliseconds iconTimeout = std::chrono::seconds(5);
        qint64 maxPageBytes = 2 * 1024 * 1024; // a longer page is cut off and what arrived is read
        qint64 maxIconBytes = 1024 * 1024; // a larger icon is dropped
        int maxRedirects = 5;
        int maxIcons = 8; // icons downloaded per page
    };

    explicit NetworkLinkMetadataProvider(QObject* parent = nullptr);
    NetworkLinkMetadataProvider(const Limits& limits, QObject* parent);
    ~NetworkLinkMetadataProvider() override;

    void fetch(const QUrl& pageURL, Completion done) override;

private:
    void startFetch(const QUrl& pageURL, Completion done);

    Limits m_limits;
    // Parsing pages and sizing icons run here, off the main thread. The provider's destructor waits for the
    // step still running before the fetches it answers go.
    QThreadPool m_workers;
    QNetworkAccessManager m_manager;
    // Parent of the fetches under way, destroyed before the manager their replies belong to.
    QObject m_fetches;
};
