#include "Store/PasteboardItem/FileBookmark.h"

#include "Extensions/LenientURL.h"

#include <QFileInfo>

namespace FileBookmark {

std::optional<QByteArray> make(const QUrl& url)
{
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) {
        return std::nullopt;
    }
    return url.toString(QUrl::FullyEncoded).toUtf8();
}

std::optional<QUrl> resolve(const QByteArray& bookmark)
{
    const auto url = lenientURL(QString::fromUtf8(bookmark));
    if (!url || !url->isLocalFile()) {
        return std::nullopt;
    }
    if (!QFileInfo::exists(url->toLocalFile())) {
        return std::nullopt;
    }
    return url;
}

} // namespace FileBookmark
