#include "Extensions/LenientURL.h"

#include <algorithm>

namespace {

std::optional<QUrl> withScheme(const QUrl& url)
{
    if (url.isValid() && !url.scheme().isEmpty()) {
        return url;
    }
    return std::nullopt;
}

bool hasSpaceOrControl(const QString& text)
{
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

std::optional<QUrl> tolerantParse(const QString& text)
{
    if (hasSpaceOrControl(text)) {
        return std::nullopt;
    }
    return withScheme(QUrl(text, QUrl::TolerantMode));
}

// Everything outside the characters a query may hold literally is encoded, '%' and '#' included,
// so an address typed with spaces or stray characters becomes one parseable URL.
std::optional<QUrl> encodedWebAddress(const QString& text)
{
    if (!text.startsWith(u"https://") && !text.startsWith(u"http://")) {
        return std::nullopt;
    }
    if (!QStringView(text).isValidUtf16()) {
        return std::nullopt;
    }
    const QByteArray encoded = QUrl::toPercentEncoding(text, "!$&'()*+,/:;=?@");
    return tolerantParse(QString::fromLatin1(encoded));
}

} // namespace

std::optional<QUrl> lenientURL(const QString& text)
{
    if (auto strict = withScheme(QUrl(text, QUrl::StrictMode))) {
        return strict;
    }
    if (auto tolerant = tolerantParse(text)) {
        return tolerant;
    }
    return encodedWebAddress(text);
}

bool isURL(const QString& text)
{
    if (!text.contains(u"://") && !text.startsWith(u"message:")) {
        return false;
    }
    return lenientURL(text).has_value();
}
