#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// File addresses (file:// URLs) as text, read as what they name. Pure functions; any thread.

// The paths of a text made only of file addresses, one a line ("file:///a%20b\r\nfile:///c" gives "/a b\n/c");
// none for any other text. Addresses are read tolerantly, spaces included (a drag of files offers Qt's unencoded
// "file:///a b" as text): beside the files they stand for, such lines are addresses, not a sentence that happens to
// start with one.
std::optional<QString> pathsOfFileAddresses(const QString& text);

// What a file manager offers as text for the files it copies: each address that names a local file as its path,
// any other address as written, one a line.
QString fileAddressesAsText(const QStringList& addresses);
