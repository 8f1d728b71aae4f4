#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUuid>

#include <optional>

// UUIDs travel as text in rows, file names, links and settings. Only the canonical 36-character
// hyphenated form (8-4-4-4-12 hexadecimal digits, either case) is accepted: braces, URNs and
// other spellings that QUuid would tolerate read as "not a UUID".
namespace UUIDText {

std::optional<QUuid> parse(QStringView text);
// The same from the bytes of a stored id, without making a QString first: every listed row's id goes through
// here, so the digits are read once, straight into the id's bytes.
std::optional<QUuid> parseBytes(QByteArrayView text);
bool isCanonical(QStringView text);

QString lowercase(const QUuid& uuid); // how the store writes ids
QString uppercase(const QUuid& uuid); // asset and favicon names, links, folder rows in selectedList

} // namespace UUIDText
