#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

// The base-32 alphabet of dynamic type identifiers ("dyn.a..."): a character's value is its position.
inline constexpr QStringView dynamicTypeBase32Alphabet = u"abcdefghkmnpqrstuvwxyz0123456789";

// The key/value pairs a dynamic type identifier encodes, with the one-character abbreviations expanded
// (so the pasteboard type it stands for is under "com.apple.nspboard-type"). Text that does not begin
// with "dyn.a", or that does not decode to UTF-8, gives an empty map.
QMap<QString, QString> decodeDynamicTypeIdentifier(const QString& identifier);

// Base-32 decoding, 5 bits per character, most significant bit first. Fails (and writes one line to
// standard output saying why) on a character outside `alphabet` or when the last character leaves
// non-zero bits that do not make a whole byte.
std::optional<QByteArray> decodeBase32(QStringView text, QStringView alphabet);
