#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of a web resource under fixed bounds: http and https only (the first address and every
// redirect), redirects followed here with a cap, one deadline for the whole chain, and a cap on the bytes
// read. Sends and keeps no cookies, and no credentials, not even those written into the address.
// Deletes itself once it has reported.
class BoundedHttpGet final : public QObject {
public:
    enum class Oversize {
        Truncate, // stop reading at the cap and report what arrived
        Fail, // report an error
    };

    struct Limits {
        std::chrono::milliseconds timeout;
        qint64 maxBytes = 0;
        int maxRedirects = 0;
        Oversize oversize = Oversize::Fail;
    };

    struct Result {
        // Why the resource could not be loaded, in words that hold no address.
        std::optional<QString> error;
        QUrl finalURL; // after redirects
        QByteArray body;
        QByteArray contentType;
        bool truncated = false;
    };

    using Completion = std::function<void(const Result&)>;

    // Starts the request; `done` runs exactly once, never before this returns, unless `parent` is
    // destroyed first, which cancels the request silently.
    static void start(
        QNetworkAccessManager& manager, const QUrl& url, const Limits& limits, Completion done, QObject* parent);

    ~BoundedHttpGet() override;

private:
    BoundedHttpGet(QNetworkAccessManager& manager, const Limits& limits, Completion done, QObject* parent);

    void request(const QUrl& url);
    void readAvailable();
    void replyFinished();
    void followRedirect(const QUrl& location);
    void finish(Result result);
    void finishWithError(const QString& reason);
    void dropReply();

    QNetworkAccessManager& m_manager;
    Limits m_limits;
    Completion m_done;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QUrl m_url;
    QByteArray m_body;
    int m_redirects = 0;
    bool m_finished = false;
};
