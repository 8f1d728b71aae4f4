#include "RichText/RtfTextDecoder.h"

#include <array>
#include <utility>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five holes stay as their C1 code points.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QStringDecoder makeDecoder(int codePage)
{
    if (codePage == 65001) {
        return QStringDecoder(QStringDecoder::Utf8);
    }
    if (codePage == 10000) {
        return QStringDecoder("macintosh");
    }
    const QByteArray number = QByteArray::number(codePage);
    for (const QByteArray& name : { "windows-" + number, "cp" + number, "IBM" + number }) {
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) {
            return decoder;
        }
    }
    return {};
}

// Real documents use one or two pages; a document naming thousands is hostile, and each converter costs
// a lookup and memory.
constexpr std::size_t maxCodePages = 16;

} // namespace

QString RtfTextDecoder::decode(int codePage, QByteArrayView bytes)
{
    QStringDecoder* decoder = codePage == defaultCodePage ? nullptr : decoderFor(codePage);
    if (decoder == nullptr) {
        return decodeWindows1252(bytes);
    }
    QString text = decoder->decode(bytes);
    decoder->resetState();
    return text;
}

QStringDecoder* RtfTextDecoder::decoderFor(int codePage)
{
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        if (m_decoders.size() >= maxCodePages) {
            return nullptr;
        }
        found = m_decoders.emplace(codePage, makeDecoder(codePage)).first;
    }
    return found->second.isValid() ? &found->second : nullptr;
}

int RtfTextDecoder::codePageForCharset(int charset, int documentCodePage)
{
    static constexpr std::pair<int, int> pages[] = {
        { 77, 10000 },
        { 128, 932 },
        { 129, 949 },
        { 130, 1361 },
        { 134, 936 },
        { 136, 950 },
        { 161, 1253 },
        { 162, 1254 },
        { 163, 1258 },
        { 177, 1255 },
        { 178, 1256 },
        { 186, 1257 },
        { 204, 1251 },
        { 222, 874 },
        { 238, 1250 },
        { 254, 437 },
        { 255, 850 },
    };
    for (const auto& [set, page] : pages) {
        if (set == charset) {
            return page;
        }
    }
    return documentCodePage;
}
