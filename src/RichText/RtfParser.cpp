#include "RichText/RtfParser.h"

#include <algorithm>
#include <utility>

namespace {

using Token = RtfTokenizer::Token;

// The largest size word processors accept, 1638 points; a larger \fs would only make an unreadable preview.
constexpr int maxHalfPoints = 3276;

bool isOn(const Token& token)
{
    return !token.hasParameter || token.parameter != 0;
}

char16_t unicodeUnit(int value)
{
    if (value >= -32768 && value < 0) {
        return char16_t(value + 65536); // writers store units above 32767 as signed 16-bit numbers
    }
    if (value >= 0 && value <= 0xFFFF) {
        return char16_t(value);
    }
    return QChar::ReplacementCharacter;
}

QChar::SpecialCharacter symbolCharacter(char symbol)
{
    switch (symbol) {
    case '~':
        return QChar::Nbsp;
    case '-':
        return QChar::SoftHyphen;
    case '_':
        return QChar::SpecialCharacter(0x2011); // non-breaking hyphen
    default:
        return QChar::Null;
    }
}

// Characters a text document must not receive as text: control characters other than tab (line ends would
// split paragraphs), paragraph separators, the document's own frame markers and other non-characters, and
// surrogate halves without their partner.
QString sanitized(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || c.isNonCharacter() || c == QChar::ObjectReplacementCharacter) {
            out += QChar::ReplacementCharacter;
        } else if (c == QChar::ParagraphSeparator) {
            out += QChar::LineSeparator;
        } else if (c.category() != QChar::Other_Control || c == u'\t') {
            out += c;
        }
    }
    return out;
}

struct FieldArgument {
    QStringView text;
    bool quoted = false; // a quoted argument is never a switch, even when it starts with a backslash
};

// The next argument of a field instruction: a quoted string, or a run up to white space.
FieldArgument takeArgument(QStringView& rest)
{
    rest = rest.trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype close = rest.indexOf(u'"', 1);
        const QStringView argument = rest.sliced(1, (close < 0 ? rest.size() : close) - 1);
        rest = close < 0 ? QStringView() : rest.sliced(close + 1);
        return { argument, true };
    }
    qsizetype end = 0;
    while (end < rest.size() && !rest[end].isSpace()) {
        ++end;
    }
    const QStringView argument = rest.first(end);
    rest = rest.sliced(end);
    return { argument, false };
}

bool isSwitch(const FieldArgument& argument, QStringView name)
{
    return !argument.quoted && argument.text == name;
}

// The target of a HYPERLINK field instruction: its address, or "#" and the bookmark given with \l;
// empty for any other field. A UNC path ("\\server\share") is an address like any other.
QString hyperlinkTarget(QStringView instruction)
{
    QStringView rest = instruction.trimmed();
    if (!rest.startsWith(u"HYPERLINK", Qt::CaseInsensitive)) {
        return {};
    }
    rest = rest.sliced(9);
    QString address;
    QString bookmark;
    while (!rest.trimmed().isEmpty()) {
        const FieldArgument argument = takeArgument(rest);
        if (isSwitch(argument, u"\\l")) {
            bookmark = takeArgument(rest).text.toString();
        } else if (isSwitch(argument, u"\\o") || isSwitch(argument, u"\\t")) {
            takeArgument(rest); // tooltip or target frame
        } else if ((argument.quoted || !argument.text.startsWith(u'\\')) && address.isEmpty()) {
            address = argument.text.toString();
        }
    }
    return RtfCharStyle::linkAddress(bookmark.isEmpty() ? address : address + u'#' + bookmark);
}

} // namespace

RtfParser::RtfParser(Sink& sink)
    : m_sink(sink)
{
}

void RtfParser::parse(QByteArrayView rtf)
{
    const qsizetype start = rtf.indexOf('{');
    m_tokenizer = RtfTokenizer(start < 0 ? QByteArrayView() : rtf.sliced(start));
    if (m_tokenizer.next().kind == RtfTokenizer::Kind::GroupStart) {
        m_stack.emplace_back();
    }
    bool starred = false;
    while (!m_stack.empty()) {
        const Token token = m_tokenizer.next();
        if (token.kind == RtfTokenizer::Kind::End) {
            break;
        }
        if (m_skipNesting > 0) {
            handleSkipped(token);
            continue;
        }
        handle(token, std::exchange(starred, false));
        starred = token.kind == RtfTokenizer::Kind::Symbol && token.symbol == '*';
    }
    flushBytes();
    flushText();
    const Qt::Alignment alignment = m_endedParagraph.value_or(m_stack.empty() ? m_lastAlignment : top().alignment);
    m_sink.finish(alignment, m_tables.family(m_tables.defaultFont()));
}

void RtfParser::handle(const Token& token, bool starred)
{
    using Kind = RtfTokenizer::Kind;
    if (token.kind == Kind::Text) {
        handleText(token.text);
        return;
    }
    if (token.kind == Kind::HexByte) {
        if (!consumeFallback()) {
            m_pendingBytes += char(token.byte);
        }
        return;
    }
    flushBytes();
    if (token.kind == Kind::GroupStart) {
        openGroup();
    } else if (token.kind == Kind::GroupEnd) {
        closeGroup();
    } else if (!consumeFallback()) {
        if (token.kind == Kind::Symbol) {
            handleSymbol(token.symbol);
        } else {
            handleWord(token, starred);
        }
    }
}

void RtfParser::handleSkipped(const Token& token)
{
    if (token.kind == RtfTokenizer::Kind::GroupStart) {
        ++m_skipNesting;
    } else if (token.kind == RtfTokenizer::Kind::GroupEnd) {
        --m_skipNesting;
    } else if (token.kind == RtfTokenizer::Kind::Word && token.text == "bin") {
        m_tokenizer.skipBytes(token.parameter); // binary data may hold braces
    }
}

void RtfParser::handleText(QByteArrayView bytes)
{
    const qsizetype dropped = std::min<qsizetype>(m_fallbackSkip, bytes.size());
    m_fallbackSkip -= int(dropped);
    m_pendingBytes += bytes.sliced(dropped);
}

void RtfParser::handleSymbol(char symbol)
{
    if (symbol == '{' || symbol == '}' || symbol == '\\') {
        appendText(QString(QLatin1Char(symbol)));
    } else if (symbol == '\n') {
        endParagraph(); // a backslash before a line end is an old spelling of \par
    } else if (const QChar c = symbolCharacter(symbol); !c.isNull()) {
        appendText(QStringView(&c, 1));
    }
}

void RtfParser::handleWord(const Token& token, bool starred)
{
    const RtfWord* word = RtfWord::find(token.text);
    if (starred && (word == nullptr || word->keyword != RtfWord::Keyword::FieldInstruction)) {
        skipCurrentGroup(); // \* marks a group that readers who do not know it must ignore
        return;
    }
    if (word == nullptr) {
        return;
    }
    Token valued = token;
    if (word->value != 0) {
        valued.parameter = word->value;
    }
    if (!handleTableWord(word->keyword, valued.parameter) && !handleCharacterWord(word->keyword, valued)
        && !handleParagraphWord(word->keyword, valued.parameter)) {
        handleFieldWord(word->keyword);
    }
}

bool RtfParser::handleTableWord(RtfWord::Keyword keyword, int parameter)
{
    using K = RtfWord::Keyword;
    const bool inFontTable = top().destination == Destination::FontTable;
    switch (keyword) {
    case K::CodePage:
        m_tables.setDocumentCodePage(parameter);
        return true;
    case K::DefaultFont:
        m_tables.setDefaultFont(parameter);
        return true;
    case K::FontTable:
        top().destination = Destination::FontTable;
        return true;
    case K::ColorTable:
        top().destination = Destination::ColorTable;
        return true;
    case K::Font:
        if (inFontTable) {
            m_tables.beginFont(parameter);
        } else {
            top().chars.font = parameter;
        }
        return true;
    case K::FontCharset:
        if (inFontTable) {
            m_tables.setFontCharset(parameter);
        }
        return true;
    case K::FontCodePage:
        if (inFontTable) {
            m_tables.setFontCodePage(parameter);
        }
        return true;
    case K::Red:
        m_tables.setColorComponent(RtfTables::Component::Red, parameter);
        return true;
    case K::Green:
        m_tables.setColorComponent(RtfTables::Component::Green, parameter);
        return true;
    case K::Blue:
        m_tables.setColorComponent(RtfTables::Component::Blue, parameter);
        return true;
    default:
        return false;
    }
}

bool RtfParser::handleCharacterWord(RtfWord::Keyword keyword, const Token& token)
{
    using K = RtfWord::Keyword;
    CharProps& chars = top().chars;
    switch (keyword) {
    case K::Bold:
        chars.bold = isOn(token);
        return true;
    case K::Italic:
        chars.italic = isOn(token);
        return true;
    case K::Underline:
    case K::UnderlineNone:
        chars.underline = keyword == K::Underline && isOn(token);
        return true;
    case K::Strike:
        chars.strike = isOn(token);
        return true;
    case K::FontSize:
        chars.halfPoints = token.parameter > 0 ? std::min(token.parameter, maxHalfPoints) : 0;
        return true;
    case K::Foreground:
        chars.foreground = token.parameter;
        return true;
    case K::Background:
        chars.background = token.parameter;
        return true;
    case K::Hidden:
        top().hidden = isOn(token);
        return true;
    case K::Plain:
        chars = CharProps{ .link = chars.link }; // the link belongs to the field around the text
        top().hidden = false;
        return true;
    case K::Unicode:
        appendUnicode(token.parameter);
        m_fallbackSkip = top().unicodeSkip;
        return true;
    case K::UnicodeSkip:
        top().unicodeSkip = std::max(token.parameter, 0);
        return true;
    case K::Binary:
        m_tokenizer.skipBytes(token.parameter);
        return true;
    case K::Character: {
        const QChar c(char16_t(token.parameter));
        appendText(QStringView(&c, 1));
        return true;
    }
    default:
        return false;
    }
}

bool RtfParser::handleParagraphWord(RtfWord::Keyword keyword, int parameter)
{
    switch (keyword) {
    case RtfWord::Keyword::ParagraphDefault:
        top().alignment = Qt::AlignLeft;
        return true;
    case RtfWord::Keyword::Align:
        top().alignment = Qt::Alignment(parameter);
        return true;
    case RtfWord::Keyword::ParagraphEnd:
        endParagraph();
        return true;
    default:
        return false;
    }
}

bool RtfParser::handleFieldWord(RtfWord::Keyword keyword)
{
    switch (keyword) {
    case RtfWord::Keyword::Field: {
        // One field per group: a group repeating \field restarts its field instead of stacking more.
        const qsizetype depth = qsizetype(m_stack.size());
        if (m_fields.empty() || m_fields.back().ownerDepth != depth) {
            m_fields.emplace_back();
        }
        m_fields.back() = Field{ .ownerDepth = depth };
        top().field = int(m_fields.size()) - 1;
        return true;
    }
    case RtfWord::Keyword::FieldInstruction:
        top().destination = Destination::FieldInstruction;
        return true;
    case RtfWord::Keyword::FieldResult:
        if (top().field >= 0) {
            top().chars.link = fieldTarget(m_fields[size_t(top().field)]);
        }
        return true;
    case RtfWord::Keyword::SkipDestination:
        skipCurrentGroup();
        return true;
    default:
        return false;
    }
}

void RtfParser::openGroup()
{
    m_fallbackSkip = 0;
    if (m_stack.size() >= size_t(maxGroupDepth)) {
        m_skipNesting = 1;
        return;
    }
    m_stack.push_back(top());
}

void RtfParser::closeGroup()
{
    m_fallbackSkip = 0;
    if (m_stack.size() == 1) {
        m_lastAlignment = top().alignment;
    }
    popState();
}

void RtfParser::popState()
{
    m_stack.pop_back();
    while (!m_fields.empty() && m_fields.back().ownerDepth > qsizetype(m_stack.size())) {
        m_fields.pop_back();
    }
}

void RtfParser::skipCurrentGroup()
{
    if (m_stack.size() <= 1) {
        return; // the document itself is never skipped
    }
    popState();
    m_skipNesting = 1;
}

bool RtfParser::consumeFallback()
{
    if (m_fallbackSkip > 0) {
        --m_fallbackSkip;
        return true;
    }
    return false;
}

void RtfParser::appendUnicode(int value)
{
    const QChar c(unicodeUnit(value));
    appendText(QStringView(&c, 1));
}

void RtfParser::appendText(QStringView text)
{
    switch (top().destination) {
    case Destination::Body:
        appendBodyText(text);
        break;
    case Destination::FontTable:
        m_tables.appendFontText(text);
        break;
    case Destination::ColorTable:
        m_tables.appendColorText(text);
        break;
    case Destination::FieldInstruction:
        appendFieldInstruction(text);
        break;
    }
}

void RtfParser::appendBodyText(QStringView text)
{
    if (top().hidden) {
        return;
    }
    if (!m_pendingText.isEmpty() && !(m_pendingProps == top().chars)) {
        flushText();
    }
    if (m_pendingText.isEmpty()) {
        m_pendingProps = top().chars;
    }
    m_pendingText += text;
}

void RtfParser::appendFieldInstruction(QStringView text)
{
    if (top().field < 0) {
        return;
    }
    Field& field = m_fields[size_t(top().field)];
    field.target.reset();
    field.tooLong = field.tooLong || field.instruction.size() + text.size() > maxFieldInstructionLength;
    if (!field.tooLong) {
        field.instruction += text;
    }
}

QString RtfParser::fieldTarget(Field& field)
{
    if (!field.target) {
        field.target = field.tooLong ? QString() : hyperlinkTarget(field.instruction);
    }
    return *field.target;
}

void RtfParser::flushBytes()
{
    if (m_pendingBytes.isEmpty()) {
        return;
    }
    const QString text = m_decoder.decode(currentCodePage(), m_pendingBytes);
    m_pendingBytes.clear();
    appendText(text);
}

void RtfParser::flushText()
{
    if (m_pendingText.isEmpty()) {
        return;
    }
    const QString text = sanitized(m_pendingText);
    m_pendingText.clear();
    if (!text.isEmpty()) {
        handOverEndedParagraph();
        m_sink.text(text, styleOf(m_pendingProps));
    }
}

void RtfParser::endParagraph()
{
    if (top().destination == Destination::Body) {
        flushText();
        handOverEndedParagraph();
        m_endedParagraph = top().alignment;
    }
}

void RtfParser::handOverEndedParagraph()
{
    if (const std::optional<Qt::Alignment> ended = std::exchange(m_endedParagraph, std::nullopt)) {
        m_sink.paragraphEnd(*ended);
    }
}

int RtfParser::currentCodePage() const
{
    return top().destination == Destination::FontTable ? m_tables.fontTableCodePage()
                                                       : m_tables.codePage(top().chars.font);
}

RtfCharStyle RtfParser::styleOf(const CharProps& props) const
{
    RtfCharStyle style;
    // A font named like the default font is the default font: the text takes the document's.
    if (props.font >= 0 && props.font != m_tables.defaultFont()) {
        const QString family = m_tables.family(props.font);
        if (family != m_tables.family(m_tables.defaultFont())) {
            style.fontFamily = family;
        }
    }
    style.pointSize = props.halfPoints / 2.0;
    style.bold = props.bold;
    style.italic = props.italic;
    style.underline = props.underline;
    style.strike = props.strike;
    style.foreground = m_tables.color(props.foreground);
    style.background = m_tables.color(props.background);
    style.linkHref = props.link;
    return style;
}
