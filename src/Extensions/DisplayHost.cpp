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

// The host as the text writes it, before QUrl folds its case: what follows "//" up to the path, query
// or fragment, without user information (a port may follow it).
QStringView writtenHost(QStringView text)
{
    const qsizetype start = text.indexOf(u"//");
    if (start < 0) {
        return {};
    }
    QStringView authority = text.mid(start + 2);
    for (const QChar end : { u'/', u'?', u'#' }) {
        if (const qsizetype at = authority.indexOf(end); at >= 0) {
            authority = authority.left(at);
        }
    }
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        authority = authority.mid(at + 1);
    }
    return authority;
}

} // namespace

bool isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

std::optional<QString> displayHost(const QString& urlText)
{
    const QUrl url(urlText);
    if (isWebURL(url) && !url.host().isEmpty()) {
        QString host = url.host().toLower();
        if (writtenHost(urlText).startsWith(u"www.")) {
            host.remove(0, 4);
        }
        // A host that was nothing but "www." names nothing to show.
        return host.isEmpty() ? std::nullopt : std::optional(host);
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
