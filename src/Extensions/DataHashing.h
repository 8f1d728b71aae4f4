#pragma once

#include <QByteArray>
#include <QString>

// SHA-256 of the bytes as 64 lower-case hexadecimal digits; the text behind every content hash.
// Gives an empty text only if the digest itself cannot be computed (OpenSSL failure).
QString sha256HexString(const QByteArray& bytes);
