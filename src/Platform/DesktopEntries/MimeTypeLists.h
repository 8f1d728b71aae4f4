#pragma once

#include "Platform/DesktopEntries/KeyFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The lists of desktop file ids by MIME type that mimeinfo.cache and mimeapps.list hold.
namespace MimeTypeLists {

// A MIME type name as the MIME database spells it, so that aliases and case differences still match; a name it
// does not know, trimmed and in lower case.
QString canonicalType(const QString& name);

// Type (canonical) -> desktop file ids ("org.gnome.gedit.desktop") of one group of the file.
QHash<QString, QStringList> read(const KeyFile& file, const QString& group);

} // namespace MimeTypeLists
