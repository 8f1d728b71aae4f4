#include "Extensions/FileAddresses.h"

#include <QUrl>

std::optional<QString> pathsOfFileAddresses(const QString& text)
{
    QStringList paths;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString address = line.trimmed();
        if (address.isEmpty()) {
            continue;
        }
        if (!address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            return std::nullopt;
        }
        const QUrl url(address, QUrl::TolerantMode);
        if (!url.isValid() || !url.isLocalFile()) {
            return std::nullopt;
        }
        paths.append(url.path(QUrl::FullyDecoded));
    }
    if (paths.isEmpty()) {
        return std::nullopt;
    }
    return paths.join(QLatin1Char('\n'));
}

QString fileAddressesAsText(const QStringList& addresses)
{
    QStringList lines;
    for (const QString& address : addresses) {
        lines.append(pathsOfFileAddresses(address).value_or(address));
    }
    return lines.join(QLatin1Char('\n'));
}
