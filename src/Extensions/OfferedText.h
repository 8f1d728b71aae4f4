#pragma once

#include <QByteArray>
#include <QString>

// Text another program offers on the clipboard without naming its encoding. Browsers write some of it (text/x-moz-url,
// at times text/uri-list and text/html) as UTF-16, with or without a byte-order mark; the rest is UTF-8, which some
// programs end with a NUL byte (LibreOffice). Read as UTF-16 when the bytes start with a byte-order mark or hold a NUL
// byte in their first pair, without the mark and the NULs that end it; else as UTF-8, without one ending NUL.
QString offeredText(const QByteArray& bytes);
