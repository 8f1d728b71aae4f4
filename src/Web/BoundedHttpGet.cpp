#include "Web/BoundedHttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QByteArray userAgent = QByteArrayLiteral("Quorvane/1.0 (link preview)");

// Bounds what Qt buffers on its side; the body is drained into our own buffer as it arrives.
constexpr qint64 readBufferBytes = 64 * 1024;

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Qt's own error texts repeat the full address, which can hold tokens; these words do not.
QString describe(QNetworkReply::NetworkError error, int httpStatus)
{
    if (httpStatus >= 400) {
        return QStringLiteral("the server answered with status %1").arg(httpStatus);
    }
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the connection was refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the host was not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("the request timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the secure connection could not be established");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("the network is not available");
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("the server asks for credentials");
    default:
        return QStringLiteral("network error %1").arg(int(error));
    }
}

} // namespace

void BoundedHttpGet::start(
    QNetworkAccessManager& manager, const QUrl& url, const Limits& limits, Completion done, QObject* parent)
{
    auto* get = new BoundedHttpGet(manager, limits, std::move(done), parent);
    get->m_deadline.start(limits.timeout);
    // Even a refusal is reported from the event loop, so callers never see `done` run inside start().
    QMetaObject::invokeMethod(
        get, [get, url] { get->request(url); }, Qt::QueuedConnection);
}

BoundedHttpGet::BoundedHttpGet(QNetworkAccessManager& manager, const Limits& limits, Completion done, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_limits(limits)
    , m_done(std::move(done))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finishWithError(QStringLiteral("the request timed out")); });
}

BoundedHttpGet::~BoundedHttpGet()
{
    dropReply();
}

void BoundedHttpGet::request(const QUrl& url)
{
    if (m_finished) {
        return;
    }
    m_url = url;
    if (!isWebScheme(url) || url.host().isEmpty()) {
        finishWithError(QStringLiteral("only http and https addresses are loaded"));
        return;
    }
    QNetworkRequest request(url.adjusted(QUrl::RemoveUserInfo));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);

    m_body.clear();
    m_reply = m_manager.get(request);
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedHttpGet::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedHttpGet::replyFinished);
}

void BoundedHttpGet::readAvailable()
{
    // The body of a redirect is never used; reading it only keeps the connection flowing.
    m_body += m_reply->read(m_limits.maxBytes + 1 - m_body.size());
    if (m_body.size() <= m_limits.maxBytes) {
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirectStatus(status)) {
        m_body.clear();
        return;
    }
    if (m_limits.oversize == Oversize::Fail) {
        finishWithError(QStringLiteral("the resource is larger than %1 bytes").arg(m_limits.maxBytes));
        return;
    }
    m_body.truncate(m_limits.maxBytes);
    finish({ .error = std::nullopt,
        .finalURL = m_url,
        .body = m_body,
        .contentType = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
        .truncated = true });
}

void BoundedHttpGet::replyFinished()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirectStatus(status) && m_reply->hasRawHeader("Location")) {
        followRedirect(m_url.resolved(QUrl::fromEncoded(m_reply->rawHeader("Location"))));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError || status >= 400) {
        finishWithError(describe(m_reply->error(), status));
        return;
    }
    readAvailable();
    if (!m_finished) {
        finish({ .error = std::nullopt,
            .finalURL = m_url,
            .body = m_body,
            .contentType = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
            .truncated = false });
    }
}

void BoundedHttpGet::followRedirect(const QUrl& location)
{
    dropReply();
    if (++m_redirects > m_limits.maxRedirects) {
        finishWithError(QStringLiteral("more than %1 redirects").arg(m_limits.maxRedirects));
        return;
    }
    if (!isWebScheme(location)) {
        finishWithError(QStringLiteral("a redirect leads to an address that is not http or https"));
        return;
    }
    request(location);
}

void BoundedHttpGet::finishWithError(const QString& reason)
{
    finish({ .error = reason, .finalURL = m_url, .body = {}, .contentType = {}, .truncated = false });
}

void BoundedHttpGet::finish(Result result)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_deadline.stop();
    dropReply();
    deleteLater();
    // The callback may delete this object's parent, and with it this object; it must not run from a member.
    const Completion done = std::move(m_done);
    done(result);
}

void BoundedHttpGet::dropReply()
{
    if (!m_reply) {
        return;
    }
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}
