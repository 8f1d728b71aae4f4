#include "Store/UUIDText.h"

#include <array>

namespace UUIDText {

bool isCanonical(QStringView text)
{
    if (text.size() != 36) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-') {
                return false;
            }
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<QUuid> parse(QStringView text)
{
    if (!isCanonical(text)) {
        return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString lowercase(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

QString uppercase(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

namespace {

// Each byte's value as a hex digit, -1 for any other byte: a lookup per digit, with no branch to mispredict on
// whether it is a number or a letter (the history list parses every id of the table when it first shows).
constexpr std::array<signed char, 256> hexValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) {
        values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
        values[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<signed char>(c - 'a' + 10);
    }
    return values;
}();

} // namespace

std::optional<QUuid> parseBytes(QByteArrayView text)
{
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return std::nullopt;
    }
    // The offsets of the 16 bytes' first digits.
    static constexpr std::array<int, 16> starts{ 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };
    std::array<char, 16> bytes{};
    int invalid = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int high = hexValues[static_cast<unsigned char>(text[starts[i]])];
        const int low = hexValues[static_cast<unsigned char>(text[starts[i] + 1])];
        invalid |= high | low; // -1 sets every bit
        bytes[i] = static_cast<char>((high << 4) | (low & 0xf));
    }
    if (invalid < 0) {
        return std::nullopt;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), bytes.size()));
}

} // namespace UUIDText
