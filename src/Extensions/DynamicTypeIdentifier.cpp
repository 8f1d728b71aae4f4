#include "Extensions/DynamicTypeIdentifier.h"

#include <QHash>
#include <QStringDecoder>

#include <cstdio>

namespace {

const QHash<QString, QString>& keyAbbreviations()
{
    static const QHash<QString, QString> abbreviations = {
        { QStringLiteral("0"), QStringLiteral("UTTypeConformsTo") },
        { QStringLiteral("1"), QStringLiteral("public.filename-extension") },
        { QStringLiteral("2"), QStringLiteral("com.apple.ostype") },
        { QStringLiteral("3"), QStringLiteral("public.mime-type") },
        { QStringLiteral("4"), QStringLiteral("com.apple.nspboard-type") },
        { QStringLiteral("5"), QStringLiteral("public.url-scheme") },
        { QStringLiteral("6"), QStringLiteral("public.data") },
        { QStringLiteral("7"), QStringLiteral("public.text") },
        { QStringLiteral("8"), QStringLiteral("public.plain-text") },
        { QStringLiteral("9"), QStringLiteral("public.utf16-plain-text") },
        { QStringLiteral("A"), QStringLiteral("com.apple.traditional-mac-plain-text") },
        { QStringLiteral("B"), QStringLiteral("public.image") },
        { QStringLiteral("C"), QStringLiteral("public.video") },
        { QStringLiteral("D"), QStringLiteral("public.audio") },
        { QStringLiteral("E"), QStringLiteral("public.directory") },
        { QStringLiteral("F"), QStringLiteral("public.folder") },
    };
    return abbreviations;
}

QString expanded(const QString& text)
{
    return keyAbbreviations().value(text, text);
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// "?key=value:key=value", keys and values possibly abbreviated; a later key wins.
QMap<QString, QString> parsePairs(QString text)
{
    if (text.startsWith(u'?')) {
        text.remove(0, 1);
    }
    QMap<QString, QString> pairs;
    for (const QString& piece : text.split(u':')) {
        const QStringList parts = piece.split(u'=');
        if (parts.size() < 2) {
            continue;
        }
        pairs.insert(expanded(parts[0]), expanded(parts[1]));
    }
    return pairs;
}

} // namespace

std::optional<QByteArray> decodeBase32(QStringView text, QStringView alphabet)
{
    QByteArray bytes;
    quint32 accumulator = 0;
    int bitCount = 0;
    for (const char32_t character : text.toUcs4()) {
        const qsizetype value = character > 0xFFFF ? -1 : alphabet.indexOf(QChar(char16_t(character)));
        if (value < 0) {
            std::printf("Found character not in alphabet: %s\n", QString::fromUcs4(&character, 1).toUtf8().constData());
            std::fflush(stdout);
            return std::nullopt;
        }
        accumulator = accumulator * 32 + static_cast<quint32>(value);
        if (bitCount + 5 >= 8) {
            bitCount = bitCount + 5 - 8;
            bytes.append(static_cast<char>(accumulator >> bitCount));
            accumulator &= (1U << bitCount) - 1;
        } else {
            bitCount += 5;
        }
    }
    if (accumulator != 0) {
        std::printf("%d leftover bits: %u\n", bitCount, accumulator);
        std::fflush(stdout);
        return std::nullopt;
    }
    return bytes;
}

QMap<QString, QString> decodeDynamicTypeIdentifier(const QString& identifier)
{
    constexpr QStringView prefix = u"dyn.a";
    if (!identifier.startsWith(prefix)) {
        return {};
    }
    const auto bytes = decodeBase32(QStringView(identifier).mid(prefix.size()), dynamicTypeBase32Alphabet);
    if (!bytes) {
        return {};
    }
    const auto text = strictUtf8(*bytes);
    if (!text) {
        return {};
    }
    return parsePairs(*text);
}
