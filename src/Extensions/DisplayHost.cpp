#include "Extensions/DisplayHost.h"

#include <QRegularExpression>

namespace {

bool isEmailAddress(const QString& text)
{
    // QRegularExpression is reentrant, not thread-safe: one compiled pattern per thread.
    thread_local const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")));
    return pattern.match(text).hasMatch();
}

} // namespace

bool isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

std::optional<QString> displayHost(const QUrl& url)
{
    if (isWebURL(url) && !url.host().isEmpty()) {
        QString host = url.host();
        if (host.startsWith(u"www.")) {
            host.remove(0, 4);
        }
        // A host that was nothing but "www." names nothing to show.
        return host.isEmpty() ? std::nullopt : std::optional(host.toLower());
    }
    if (!url.scheme().isEmpty()) {
        return url.scheme();
    }
    const QString text = url.toString(QUrl::FullyEncoded);
    if (isEmailAddress(text)) {
        return text.split(u'@').last();
    }
    return std::nullopt;
}
