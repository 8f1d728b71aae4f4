#include "RichText/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool endsText(char c)
{
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView input)
    : m_input(input)
{
}

RtfTokenizer::Token RtfTokenizer::next()
{
    while (m_position < m_input.size()) {
        const char c = m_input[m_position];
        if (c == '\r' || c == '\n') {
            ++m_position;
            continue;
        }
        if (c == '{' || c == '}') {
            ++m_position;
            return Token{ .kind = c == '{' ? Kind::GroupStart : Kind::GroupEnd };
        }
        if (c == '\\') {
            ++m_position;
            if (m_position >= m_input.size()) {
                break; // a lone backslash at the very end means nothing
            }
            return readControl();
        }
        return readText();
    }
    return Token{};
}

void RtfTokenizer::skipBytes(qint64 count)
{
    if (count > 0) {
        m_position += std::min<qint64>(count, m_input.size() - m_position);
    }
}

RtfTokenizer::Token RtfTokenizer::readControl()
{
    const char c = m_input[m_position];
    if (isLetter(c)) {
        return readWord();
    }
    ++m_position;
    if (c == '\'') {
        const int high = m_position < m_input.size() ? hexValue(m_input[m_position]) : -1;
        const int low = m_position + 1 < m_input.size() ? hexValue(m_input[m_position + 1]) : -1;
        if (high < 0 || low < 0) {
            // A broken escape becomes a symbol nobody acts on; what follows it is read as usual.
            Token broken{ .kind = Kind::Symbol };
            broken.symbol = c;
            return broken;
        }
        m_position += 2;
        Token token{ .kind = Kind::HexByte };
        token.byte = static_cast<unsigned char>(high * 16 + low);
        return token;
    }
    Token token{ .kind = Kind::Symbol };
    token.symbol = (c == '\r' || c == '\n') ? '\n' : c;
    return token;
}

RtfTokenizer::Token RtfTokenizer::readWord()
{
    const qsizetype start = m_position;
    while (m_position < m_input.size() && isLetter(m_input[m_position])) {
        ++m_position;
    }
    Token token{ .kind = Kind::Word };
    token.text = m_input.sliced(start, m_position - start);

    const bool negative
        = m_position + 1 < m_input.size() && m_input[m_position] == '-' && isDigit(m_input[m_position + 1]);
    if (negative) {
        ++m_position;
    }
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    while (m_position < m_input.size() && isDigit(m_input[m_position])) {
        value = std::min(limit, value * 10 + (m_input[m_position] - '0'));
        token.hasParameter = true;
        ++m_position;
    }
    value = negative ? -value : std::min(value, limit - 1);
    token.parameter = static_cast<int>(value);

    if (m_position < m_input.size() && m_input[m_position] == ' ') {
        ++m_position;
    }
    return token;
}

RtfTokenizer::Token RtfTokenizer::readText()
{
    const qsizetype start = m_position;
    while (m_position < m_input.size() && !endsText(m_input[m_position])) {
        ++m_position;
    }
    Token token{ .kind = Kind::Text };
    token.text = m_input.sliced(start, m_position - start);
    return token;
}
