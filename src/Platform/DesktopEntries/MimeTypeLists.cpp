/*
 * Normalizes MIME type names through the Qt MIME database and gathers one key-file group into
 * lists of desktop file ids per normalized type.
 */
#include "Platform/DesktopEntries/MimeTypeLists.h"

#include <QMimeDatabase>

QString MimeTypeLists::canonicalType(const QString& name)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(name.trimmed());
    return type.isValid() ? type.name() : name.trimmed().toLower();
}

QHash<QString, QStringList> MimeTypeLists::read(const KeyFile& file, const QString& group)
{
    QHash<QString, QStringList> lists;
    const QHash<QString, QString> keys = file.group(group);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // Alias keys of one type append to the same list, in hash order.
        lists[canonicalType(it.key())].append(KeyFile::listItems(it.value()));
    }
    return lists;
}
