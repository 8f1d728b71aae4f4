#include "Database/LikePattern.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// SQLite's SQLITE_MAX_LIKE_PATTERN_LENGTH, which the library is used with: a longer pattern is an error.
constexpr qsizetype sqliteLikePatternLimit = 50'000;

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

bool inRange(QByteArrayView bytes, qsizetype at, uchar low, uchar high)
{
    return at < bytes.size() && uchar(bytes[at]) >= low && uchar(bytes[at]) <= high;
}

// The length of the well-formed UTF-8 character starting at `at` (a lead byte of 0x80 or more), or 0.
qsizetype wellFormedLength(QByteArrayView bytes, qsizetype at)
{
    const uchar lead = bytes[at];
    if (lead >= 0xC2 && lead <= 0xDF) {
        return inRange(bytes, at + 1, 0x80, 0xBF) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms (E0 needs A0 or more) and no surrogates (ED stops at 9F).
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(bytes, at + 1, low, high) && inRange(bytes, at + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // No overlong forms (F0 needs 90 or more) and nothing past U+10FFFF (F4 stops at 8F).
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(bytes, at + 1, low, high) && inRange(bytes, at + 2, 0x80, 0xBF)
                && inRange(bytes, at + 3, 0x80, 0xBF)
            ? 4
            : 0;
    }
    return 0;
}

// The length of the character starting at `at` of well-formed UTF-8.
qsizetype characterLength(uchar lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The first occurrence of `needle` (not empty) in `text` at or after `from`, or -1. Searches run over every
// held text, mostly for needles of a few common letters, where memmem() stops at nearly every first letter:
// sixteen places are tried at once, by the needle's first and last bytes, and only those go on to compare
// the bytes between.
qsizetype find(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    const qsizetype length = needle.size();
    if (from + length > text.size()) {
        return -1;
    }
    const char* data = text.data();
    const qsizetype last = text.size() - length; // the last place the needle fits
    qsizetype at = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i final = _mm_set1_epi8(needle.back());
    for (; at + 16 <= last + 1; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + length - 1));
        auto candidates
            = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, final))));
        while (candidates != 0) {
            const qsizetype place = at + std::countr_zero(candidates);
            if (length <= 2 || std::memcmp(data + place + 1, needle.data() + 1, size_t(length - 2)) == 0) {
                return place;
            }
            candidates &= candidates - 1;
        }
    }
#endif
    const void* found = memmem(data + at, size_t(text.size() - at), needle.data(), size_t(length));
    return found ? static_cast<const char*>(found) - data : -1;
}

} // namespace

std::optional<QByteArray> foldedLikeText(QByteArrayView utf8)
{
    QByteArray folded;
    return appendFoldedLikeText(folded, utf8) ? std::optional(folded) : std::nullopt;
}

bool appendFoldedLikeText(QByteArray& out, QByteArrayView utf8)
{
    if (const qsizetype nul = utf8.indexOf('\0'); nul >= 0) {
        utf8 = utf8.first(nul);
    }
    const qsizetype start = out.size();
    out.append(utf8);
    char* folded = out.data() + start;
    uchar nonAscii = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar byte = utf8[i];
        nonAscii |= byte;
        folded[i] = char(uchar(byte - 'A') < 26 ? byte + ('a' - 'A') : byte);
    }
    if (nonAscii < 0x80) {
        return true;
    }
    for (qsizetype i = 0; i < utf8.size();) {
        if (uchar(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = wellFormedLength(utf8, i);
        if (length == 0) {
            out.truncate(start);
            return false;
        }
        if (length == 3 && uchar(utf8[i]) == 0xEF && uchar(utf8[i + 1]) == 0xBF && uchar(utf8[i + 2]) >= 0xBE) {
            folded[i + 2] = char(0xBD);
        }
        i += length;
    }
    return true;
}

std::optional<LikePattern> LikePattern::make(const QString& pattern)
{
    const QByteArray utf8 = pattern.toUtf8();
    if (utf8.size() > sqliteLikePatternLimit) {
        return std::nullopt;
    }
    const std::optional<QByteArray> folded = foldedLikeText(utf8);
    if (!folded) {
        return std::nullopt;
    }
    LikePattern like;
    like.m_anchoredAtStart = !folded->startsWith('%');
    like.m_anchoredAtEnd = !folded->endsWith('%');
    like.m_segments.append(Segment());
    for (const char byte : *folded) {
        like.append(byte);
    }
    if (like.m_segments.last().pieces.isEmpty()) {
        like.m_segments.removeLast();
    }
    return like;
}

void LikePattern::append(char byte)
{
    Segment& segment = m_segments.last();
    if (byte == '%') {
        if (!segment.pieces.isEmpty()) {
            m_segments.append(Segment());
        }
        return;
    }
    if (segment.pieces.isEmpty() || (byte != '_' && segment.pieces.last().anyCharacters > 0)) {
        segment.pieces.append(Piece());
    }
    if (!isContinuation(uchar(byte))) {
        ++segment.characters;
    }
    if (byte == '_') {
        ++segment.pieces.last().anyCharacters;
    } else {
        segment.pieces.last().literal.append(byte);
    }
}

std::optional<qsizetype> LikePattern::endOfMatchAt(const Segment& segment, QByteArrayView text, qsizetype at)
{
    for (const Piece& piece : segment.pieces) {
        const qsizetype length = piece.literal.size();
        if (length > text.size() - at
            || std::memcmp(text.data() + at, piece.literal.constData(), size_t(length)) != 0) {
            return std::nullopt;
        }
        at += length;
        for (int i = 0; i < piece.anyCharacters; ++i) {
            if (at == text.size()) {
                return std::nullopt;
            }
            at += characterLength(uchar(text[at]));
        }
    }
    return at;
}

// The leftmost match: leaves the most of the text to the segments after it. A well-formed literal is found
// only where a character starts.
std::optional<LikePattern::Span> LikePattern::firstMatch(const Segment& segment, QByteArrayView text, qsizetype from)
{
    const QByteArray& lead = segment.pieces.first().literal;
    for (qsizetype at = from; at < text.size();) {
        if (!lead.isEmpty()) {
            at = find(text, lead, at);
            if (at < 0) {
                return std::nullopt;
            }
        }
        if (const auto end = endOfMatchAt(segment, text, at)) {
            return Span{ at, *end };
        }
        at += characterLength(uchar(text[at]));
    }
    return std::nullopt;
}

bool LikePattern::matches(QByteArrayView text) const
{
    if (m_segments.isEmpty()) {
        return !(m_anchoredAtStart && m_anchoredAtEnd) || text.isEmpty();
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const Segment& segment = m_segments[i];
        const bool first = i == 0 && m_anchoredAtStart;
        if (i == m_segments.size() - 1 && m_anchoredAtEnd) {
            // The segment takes the text's last characters.
            qsizetype at = text.size();
            for (qsizetype counted = 0; counted < segment.characters; ++counted) {
                if (at == 0) {
                    return false;
                }
                do {
                    --at;
                } while (at > 0 && isContinuation(uchar(text[at])));
            }
            const auto end = at >= from && (!first || at == 0) ? endOfMatchAt(segment, text, at) : std::nullopt;
            return end == text.size();
        }
        if (first) {
            const auto end = endOfMatchAt(segment, text, 0);
            if (!end) {
                return false;
            }
            from = *end;
        } else {
            const auto span = firstMatch(segment, text, from);
            if (!span) {
                return false;
            }
            from = span->end;
        }
    }
    return true;
}

bool LikePattern::matchesEveryTextStartingWith(QByteArrayView foldedStart) const
{
    return !m_anchoredAtEnd && matches(foldedStart);
}
