/*
 * Turns RTF bytes into calls on a sink: runs of text with their character style, paragraph ends,
 * and one final call with the last alignment and the default font's family. parse() walks tokens
 * from the first '{', keeping a stack of group states that each '{' copies from its parent and
 * each '}' drops, so formatting set inside a group ends with it. Control words are looked up in a
 * static table and handed to four handlers in turn. Text and \'hh bytes are buffered, decoded with
 * the page of the current font or document, and routed by the group's destination: body text, font
 * table, color table or field instruction. Groups to be ignored are passed over by counting braces
 * in m_skipNesting.
 */
#include "Platform/RtfParser.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

// Kinds of control word the parser acts on; several words share one kind, and the table in words()
// maps each word to its kind.
enum class RtfKeyword : int {
    // document and tables
    CodePage,  // \ansi \mac \pc \pca: the page is the word's value
    // Set by \ansicpg, whose page is its parameter; handled together with CodePage.
    AnsiCodePage,
    DefaultFont,
    FontTable,
    ColorTable,
    Font,
    FontCharset,
    // Set by \cpg in a font table entry; whichever of \fcharset and \cpg comes later in the entry
    // sets its page.
    FontCodePage,
    Red,
    Green,
    Blue,
    // characters
    Bold,
    Italic,
    // Every underline style maps here; only on or off is kept, not the style.
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Foreground,
    // \cb, \highlight and \chcbpat all set the same color table index.
    Background,
    Hidden,
    Plain,
    Unicode,
    UnicodeSkip,
    Binary,
    Character,  // the character is the word's value
    // paragraphs
    ParagraphDefault,
    Align,  // the alignment is the word's value
    ParagraphEnd,
    // fields and ignored groups
    Field,
    FieldInstruction,
    FieldResult,
    // The group this word opens is dropped whole, nested groups included.
    SkipDestination,
};

namespace {

using Token = RtfTokenizer::Token;

// A value of 0 means the word has no value of its own; any other value replaces the token's
// parameter in handleWord.
struct WordInfo {
    RtfKeyword keyword;
    int value = 0;
};

// The largest size Word accepts, 1638 points; a larger \fs would only make an unreadable preview.
constexpr int maxHalfPoints = 3276;
// Family names beyond this are damage, and every fragment would carry the long name.
constexpr qsizetype maxFontNameLength = 256;

// Built once on first use; the keys view string literals, so they stay valid as long as the table.
const std::unordered_map<std::string_view, WordInfo>& words()
{
    using K = RtfKeyword;
    static const std::unordered_map<std::string_view, WordInfo> table = {
        {"ansi", {K::CodePage, 1252}}, {"mac", {K::CodePage, 10000}}, {"pc", {K::CodePage, 437}},
        {"pca", {K::CodePage, 850}}, {"ansicpg", {K::AnsiCodePage}}, {"deff", {K::DefaultFont}},
        {"fonttbl", {K::FontTable}}, {"colortbl", {K::ColorTable}}, {"f", {K::Font}},
        {"fcharset", {K::FontCharset}}, {"cpg", {K::FontCodePage}}, {"red", {K::Red}}, {"green", {K::Green}},
        {"blue", {K::Blue}},

        {"b", {K::Bold}}, {"i", {K::Italic}}, {"ul", {K::Underline}}, {"uld", {K::Underline}},
        {"uldash", {K::Underline}}, {"uldashd", {K::Underline}}, {"uldashdd", {K::Underline}},
        {"uldb", {K::Underline}}, {"ulhwave", {K::Underline}}, {"ulldash", {K::Underline}},
        {"ulth", {K::Underline}}, {"ulthd", {K::Underline}}, {"ulthdash", {K::Underline}},
        {"ulthdashd", {K::Underline}}, {"ulthdashdd", {K::Underline}}, {"ulthldash", {K::Underline}},
        {"ululdbwave", {K::Underline}}, {"ulw", {K::Underline}}, {"ulwave", {K::Underline}},
        {"ulnone", {K::UnderlineNone}}, {"strike", {K::Strike}}, {"striked", {K::Strike}},
        {"fs", {K::FontSize}}, {"cf", {K::Foreground}}, {"cb", {K::Background}}, {"highlight", {K::Background}},
        {"chcbpat", {K::Background}}, {"v", {K::Hidden}}, {"plain", {K::Plain}}, {"u", {K::Unicode}},
        {"uc", {K::UnicodeSkip}}, {"bin", {K::Binary}},

        {"tab", {K::Character, '\t'}}, {"cell", {K::Character, '\t'}}, {"nestcell", {K::Character, '\t'}},
        {"line", {K::Character, 0x2028}}, {"emdash", {K::Character, 0x2014}},
        {"endash", {K::Character, 0x2013}}, {"emspace", {K::Character, 0x2003}},
        {"enspace", {K::Character, 0x2002}}, {"qmspace", {K::Character, 0x2005}},
        {"bullet", {K::Character, 0x2022}}, {"lquote", {K::Character, 0x2018}},
        {"rquote", {K::Character, 0x2019}}, {"ldblquote", {K::Character, 0x201C}},
        {"rdblquote", {K::Character, 0x201D}}, {"zwj", {K::Character, 0x200D}},
        {"zwnj", {K::Character, 0x200C}}, {"zwbo", {K::Character, 0x200B}}, {"ltrmark", {K::Character, 0x200E}},
        {"rtlmark", {K::Character, 0x200F}},

        {"pard", {K::ParagraphDefault}}, {"ql", {K::Align, Qt::AlignLeft}}, {"qc", {K::Align, Qt::AlignHCenter}},
        {"qr", {K::Align, Qt::AlignRight}}, {"qj", {K::Align, Qt::AlignJustify}}, {"par", {K::ParagraphEnd}},
        {"sect", {K::ParagraphEnd}}, {"page", {K::ParagraphEnd}}, {"row", {K::ParagraphEnd}},
        {"nestrow", {K::ParagraphEnd}},

        {"field", {K::Field}}, {"fldinst", {K::FieldInstruction}}, {"fldrslt", {K::FieldResult}},

        // Groups whose content is never text of the document: metadata, styles, pictures, embedded
        // objects, page furniture, list definitions and the XML parts newer word processors add.
        {"info", {K::SkipDestination}}, {"stylesheet", {K::SkipDestination}}, {"pict", {K::SkipDestination}},
        {"object", {K::SkipDestination}}, {"objdata", {K::SkipDestination}}, {"header", {K::SkipDestination}},
        {"headerl", {K::SkipDestination}}, {"headerr", {K::SkipDestination}}, {"headerf", {K::SkipDestination}},
        {"footer", {K::SkipDestination}}, {"footerl", {K::SkipDestination}}, {"footerr", {K::SkipDestination}},
        {"footerf", {K::SkipDestination}}, {"footnote", {K::SkipDestination}}, {"annotation", {K::SkipDestination}},
        {"listtable", {K::SkipDestination}}, {"listoverridetable", {K::SkipDestination}},
        {"themedata", {K::SkipDestination}}, {"colorschememapping", {K::SkipDestination}},
        {"latentstyles", {K::SkipDestination}}, {"datastore", {K::SkipDestination}},
        {"xmlnstbl", {K::SkipDestination}}, {"generator", {K::SkipDestination}}, {"filetbl", {K::SkipDestination}},
        {"revtbl", {K::SkipDestination}}, {"rsidtbl", {K::SkipDestination}}, {"pgdsctbl", {K::SkipDestination}},
        {"pn", {K::SkipDestination}}, {"nonshppict", {K::SkipDestination}}, {"shpinst", {K::SkipDestination}},
        {"do", {K::SkipDestination}}, {"xe", {K::SkipDestination}}, {"tc", {K::SkipDestination}},
        {"txe", {K::SkipDestination}}, {"rxe", {K::SkipDestination}}, {"template", {K::SkipDestination}},
        {"docvar", {K::SkipDestination}}, {"userprops", {K::SkipDestination}}, {"mmathPr", {K::SkipDestination}},
        {"bkmkstart", {K::SkipDestination}}, {"bkmkend", {K::SkipDestination}}, {"ftnsep", {K::SkipDestination}},
        {"ftnsepc", {K::SkipDestination}}, {"ftncn", {K::SkipDestination}}, {"aftnsep", {K::SkipDestination}},
        {"aftnsepc", {K::SkipDestination}}, {"aftncn", {K::SkipDestination}}, {"author", {K::SkipDestination}},
        {"operator", {K::SkipDestination}}, {"title", {K::SkipDestination}}, {"subject", {K::SkipDestination}},
        {"keywords", {K::SkipDestination}}, {"comment", {K::SkipDestination}}, {"doccomm", {K::SkipDestination}},
    };
    return table;
}

// Exact, case-sensitive match, so "B" is not found; the pointer is into the static table and stays
// valid, and null means the parser ignores the word.
const WordInfo* lookUp(QByteArrayView word)
{
    const auto found = words().find(std::string_view(word.data(), size_t(word.size())));
    return found == words().end() ? nullptr : &found->second;
}

// A toggle with no parameter turns on; \b0 turns off, while \b1 or \b2 turn on.
bool isOn(const Token& token)
{
    return !token.hasParameter || token.parameter != 0;
}

char16_t unicodeUnit(int value)
{
    if (value >= -32768 && value < 0) {
        return char16_t(value + 65536);  // writers store units above 32767 as signed 16-bit numbers
    }
    if (value >= 0 && value <= 0xFFFF) {
        return char16_t(value);
    }
    return QChar::ReplacementCharacter;
}

// Only \~, \- and \_ give a character; Null for every other symbol makes handleSymbol drop it.
QChar::SpecialCharacter symbolCharacter(char symbol)
{
    switch (symbol) {
    case '~':
        return QChar::Nbsp;
    case '-':
        return QChar::SoftHyphen;
    case '_':
        return QChar::SpecialCharacter(0x2011);  // non-breaking hyphen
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
        // A valid pair is taken before the next branch, which would otherwise replace each half as
        // a lone surrogate.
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

// The next argument of a field instruction: a quoted string, or a run up to white space.
QStringView takeArgument(QStringView& rest)
{
    // For `"a b" c` this returns `a b` and leaves ` c`; an unclosed quote, as in `"abc`, takes the
    // rest and leaves nothing.
    rest = rest.trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype close = rest.indexOf(u'"', 1);
        const QStringView argument = rest.sliced(1, (close < 0 ? rest.size() : close) - 1);
        rest = close < 0 ? QStringView() : rest.sliced(close + 1);
        return argument;
    }
    qsizetype end = 0;
    while (end < rest.size() && !rest[end].isSpace()) {
        ++end;
    }
    const QStringView argument = rest.first(end);
    rest = rest.sliced(end);
    return argument;
}

// The target of a HYPERLINK field instruction: its address, or "#" and the bookmark given with \l;
// empty for any other field.
QString hyperlinkTarget(QStringView instruction)
{
    QStringView rest = instruction.trimmed();
    if (!rest.startsWith(u"HYPERLINK", Qt::CaseInsensitive)) {
        return {};
    }
    // Skips the nine letters of HYPERLINK, which were matched without regard to case.
    rest = rest.sliced(9);
    QString address;
    QString bookmark;
    // Ends because each takeArgument call on a trimmed, non-empty rest consumes at least one
    // character.
    while (!rest.trimmed().isEmpty()) {
        const QStringView argument = takeArgument(rest);
        if (argument == u"\\l") {
            bookmark = takeArgument(rest).toString();
        } else if (argument == u"\\o" || argument == u"\\t") {
            takeArgument(rest);  // tooltip or target frame
        } else if (!argument.startsWith(u'\\') && address.isEmpty()) {
            address = argument.toString();
        }
    }
    // For `HYPERLINK \l "intro"` there is no address, so the result is "#intro".
    return bookmark.isEmpty() ? address : address + u'#' + bookmark;
}

}  // namespace

RtfParser::RtfParser(Sink& sink)
    : m_sink(sink)
{
}

void RtfParser::parse(QByteArrayView rtf)
{
    // Bytes before the first '{' are ignored; with no '{', or when the first token is not a group
    // start, the stack stays empty and only finish() is called.
    const qsizetype start = rtf.indexOf('{');
    m_tokenizer = RtfTokenizer(start < 0 ? QByteArrayView() : rtf.sliced(start));
    if (m_tokenizer.next().kind == RtfTokenizer::Kind::GroupStart) {
        m_stack.emplace_back();
    }
    bool starred = false;
    // Stops once the outermost group closes, so anything after it is ignored.
    while (!m_stack.empty()) {
        const Token token = m_tokenizer.next();
        if (token.kind == RtfTokenizer::Kind::End) {
            break;
        }
        if (m_skipNesting > 0) {
            handleSkipped(token);
            continue;
        }
        // Passes whether the previous token was \* and clears the flag, so \* applies only to the
        // token right after it.
        handle(token, std::exchange(starred, false));
        starred = token.kind == RtfTokenizer::Kind::Symbol && token.symbol == '*';
    }
    flushBytes();
    flushText();
    // Once the outermost group has closed, the alignment comes from closeGroup; a document left
    // unclosed gives the alignment of the innermost open group.
    m_sink.finish(m_stack.empty() ? m_lastAlignment : top().alignment, familyOf(m_defaultFont));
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
    // Buffered bytes are decoded before any other token, so they use the code page in force where
    // they were written, before a \f or a group end changes it.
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
    // The closing brace of the skipped group brings the count to 0, and the next token is handled
    // normally again.
    if (token.kind == RtfTokenizer::Kind::GroupStart) {
        ++m_skipNesting;
    } else if (token.kind == RtfTokenizer::Kind::GroupEnd) {
        --m_skipNesting;
    } else if (token.kind == RtfTokenizer::Kind::Word && token.text == "bin") {
        m_tokenizer.skipBytes(token.parameter);  // binary data may hold braces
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
        endParagraph();  // a backslash before a line end is an old spelling of \par
    } else if (const QChar c = symbolCharacter(symbol); !c.isNull()) {
        appendText(QStringView(&c, 1));
    }
}

void RtfParser::handleWord(const Token& token, bool starred)
{
    const WordInfo* info = lookUp(token.text);
    // A starred word is acted on only when it is \fldinst; any other, even a known one, drops its
    // whole group.
    if (starred && (info == nullptr || info->keyword != RtfKeyword::FieldInstruction)) {
        skipCurrentGroup();  // \* marks a group that readers who do not know it must ignore
        return;
    }
    if (info == nullptr) {
        return;
    }
    Token valued = token;
    if (info->value != 0) {
        valued.parameter = info->value;  // the word itself says which page, alignment or character
    }
    // Each handler returns false for keywords it does not own, so the chain stops at the first one
    // that takes the keyword.
    handleDocumentWord(info->keyword, valued) || handleCharacterWord(info->keyword, valued)
        || handleParagraphWord(info->keyword, valued) || handleFieldWord(info->keyword, valued);
}

bool RtfParser::handleDocumentWord(RtfKeyword keyword, const Token& token)
{
    // Inside the font table, \f starts a new entry; elsewhere it selects the font of the text.
    const bool inFontTable = top().destination == Destination::FontTable;
    switch (keyword) {
    case RtfKeyword::CodePage:
    case RtfKeyword::AnsiCodePage:
        // A missing or non-positive page leaves the current document page as it was.
        if (token.parameter > 0) {
            m_documentCodePage = token.parameter;
        }
        return true;
    case RtfKeyword::DefaultFont:
        m_defaultFont = token.parameter;
        return true;
    case RtfKeyword::FontTable:
        top().destination = Destination::FontTable;
        return true;
    case RtfKeyword::ColorTable:
        top().destination = Destination::ColorTable;
        return true;
    case RtfKeyword::Font:
        if (inFontTable) {
            m_fontId = token.parameter;
            m_fontEntry = {};
        } else {
            top().chars.font = token.parameter;
        }
        return true;
    case RtfKeyword::FontCharset:
        if (inFontTable) {
            m_fontEntry.codePage = RtfTextDecoder::codePageForCharset(token.parameter, 0);
        }
        return true;
    case RtfKeyword::FontCodePage:
        if (inFontTable) {
            // A negative page becomes 0, which currentCodePage treats as no page of the font's
            // own.
            m_fontEntry.codePage = std::max(token.parameter, 0);
        }
        return true;
    case RtfKeyword::Red:
    case RtfKeyword::Green:
    case RtfKeyword::Blue: {
        int& component = keyword == RtfKeyword::Red ? m_red : keyword == RtfKeyword::Green ? m_green : m_blue;
        // Components are clamped to 0..255; the flag tells an entry with no components, which
        // becomes an invalid color at its ';'.
        component = std::clamp(token.parameter, 0, 255);
        m_colorGiven = true;
        return true;
    }
    default:
        return false;
    }
}

bool RtfParser::handleCharacterWord(RtfKeyword keyword, const Token& token)
{
    CharProps& chars = top().chars;
    switch (keyword) {
    case RtfKeyword::Bold:
        chars.bold = isOn(token);
        return true;
    case RtfKeyword::Italic:
        chars.italic = isOn(token);
        return true;
    case RtfKeyword::Underline:
        chars.underline = isOn(token);
        return true;
    case RtfKeyword::UnderlineNone:
        chars.underline = false;
        return true;
    case RtfKeyword::Strike:
        chars.strike = isOn(token);
        return true;
    case RtfKeyword::FontSize:
        // \fs24 gives 24 half points, which styleOf turns into 12 points; \fs0 or a negative size
        // gives 0, and \fs9999 is cut to 3276.
        chars.halfPoints = token.parameter > 0 ? std::min(token.parameter, maxHalfPoints) : 0;
        return true;
    case RtfKeyword::Foreground:
        chars.foreground = token.parameter;
        return true;
    case RtfKeyword::Background:
        chars.background = token.parameter;
        return true;
    case RtfKeyword::Hidden:
        top().hidden = isOn(token);
        return true;
    case RtfKeyword::Plain:
        chars = CharProps{.link = chars.link};  // the link belongs to the field around the text
        // \plain also ends hidden text set by \v.
        top().hidden = false;
        return true;
    case RtfKeyword::Unicode:
        appendUnicode(token.parameter);
        m_fallbackSkip = top().unicodeSkip;
        return true;
    case RtfKeyword::UnicodeSkip:
        // A negative count becomes 0, so no fallback is dropped.
        top().unicodeSkip = std::max(token.parameter, 0);
        return true;
    case RtfKeyword::Binary:
        // The parameter is the number of raw bytes, which must not be read as tokens.
        m_tokenizer.skipBytes(token.parameter);
        return true;
    case RtfKeyword::Character: {
        // The parameter here is the table's character, for example 0x2014 for \emdash.
        const QChar c(char16_t(token.parameter));
        appendText(QStringView(&c, 1));
        return true;
    }
    default:
        return false;
    }
}

bool RtfParser::handleParagraphWord(RtfKeyword keyword, const Token& token)
{
    switch (keyword) {
    case RtfKeyword::ParagraphDefault:
        // \pard resets only the alignment; character properties stay as they are.
        top().alignment = Qt::AlignLeft;
        return true;
    case RtfKeyword::Align:
        // The parameter is the Qt alignment flag the table gave the word.
        top().alignment = Qt::Alignment(token.parameter);
        return true;
    case RtfKeyword::ParagraphEnd:
        endParagraph();
        return true;
    default:
        return false;
    }
}

bool RtfParser::handleFieldWord(RtfKeyword keyword, const Token&)
{
    switch (keyword) {
    case RtfKeyword::Field: {
        // One field per group: a group repeating \field restarts its field instead of stacking more.
        const qsizetype depth = qsizetype(m_stack.size());
        // Fields form a stack by the group depth that owns them; a \field in a deeper group, as in
        // a nested field, pushes a new one.
        if (m_fields.empty() || m_fields.back().ownerDepth != depth) {
            m_fields.emplace_back();
        }
        m_fields.back() = Field{.ownerDepth = depth};
        // The index is copied into child groups by openGroup, so the \fldinst and \fldrslt groups
        // find their field.
        top().field = int(m_fields.size()) - 1;
        return true;
    }
    case RtfKeyword::FieldInstruction:
        top().destination = Destination::FieldInstruction;
        return true;
    case RtfKeyword::FieldResult:
        if (top().field >= 0) {
            // The link goes on the characters of the result group, so every run of the field's
            // visible text carries the target.
            top().chars.link = fieldTarget(m_fields[size_t(top().field)]);
        }
        return true;
    case RtfKeyword::SkipDestination:
        skipCurrentGroup();
        return true;
    default:
        return false;
    }
}

void RtfParser::openGroup()
{
    m_fallbackSkip = 0;
    // At the depth limit the group is skipped without pushing a state; its closing brace then only
    // brings m_skipNesting back to 0.
    if (m_stack.size() >= size_t(maxGroupDepth)) {
        m_skipNesting = 1;
        return;
    }
    // The child starts as a copy of its parent; closing it restores the parent unchanged.
    m_stack.push_back(top());
}

void RtfParser::closeGroup()
{
    m_fallbackSkip = 0;
    // Recorded before the pop, since the stack is empty afterwards and finish() needs the
    // alignment.
    if (m_stack.size() == 1) {
        m_lastAlignment = top().alignment;
    }
    popState();
}

void RtfParser::popState()
{
    m_stack.pop_back();
    // Drops fields owned by groups now closed: a field opened at stack size 3 goes when the size
    // falls to 2.
    while (!m_fields.empty() && m_fields.back().ownerDepth > qsizetype(m_stack.size())) {
        m_fields.pop_back();
    }
}

void RtfParser::skipCurrentGroup()
{
    // Popping the only state would empty the stack and end the parse.
    if (m_stack.size() <= 1) {
        return;  // the document itself is never skipped
    }
    // openGroup already pushed a state for this group, so it is popped now, and its closing brace
    // only brings m_skipNesting back to 0.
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
        appendFontTableText(text);
        break;
    case Destination::ColorTable:
        appendColorTableText(text);
        break;
    case Destination::FieldInstruction:
        appendFieldInstruction(text);
        break;
    }
}

void RtfParser::appendFieldInstruction(QStringView text)
{
    if (top().field < 0) {
        return;
    }
    Field& field = m_fields[size_t(top().field)];
    // The instruction has changed, so any cached target must be worked out again.
    field.target.reset();
    // Once too long, a field stays too long: later text is ignored and its target is empty.
    field.tooLong = field.tooLong || field.instruction.size() + text.size() > maxFieldInstructionLength;
    if (!field.tooLong) {
        field.instruction += text;
    }
}

QString RtfParser::fieldTarget(Field& field)
{
    if (!field.target) {
        // Worked out once per field and reused until more instruction text arrives.
        field.target = field.tooLong ? QString() : hyperlinkTarget(field.instruction);
    }
    return *field.target;
}

void RtfParser::appendBodyText(QStringView text)
{
    // Text under \v never reaches the sink.
    if (top().hidden) {
        return;
    }
    // A run is sent when the properties change; for "a{\b b}" the sink gets "a" and then a bold
    // "b".
    if (!m_pendingText.isEmpty() && !(m_pendingProps == top().chars)) {
        flushText();
    }
    if (m_pendingText.isEmpty()) {
        m_pendingProps = top().chars;
    }
    m_pendingText += text;
}

void RtfParser::appendFontTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';') {
            if (m_fontEntry.family.size() < maxFontNameLength) {
                m_fontEntry.family += c;
            }
            continue;
        }
        // An entry is stored at its ';' only if a \f number was seen; a full table can still
        // replace an existing number. Id and entry are cleared after each ';'.
        if (m_fontId && (m_fonts.size() < maxTableEntries || m_fonts.contains(*m_fontId))) {
            m_fontEntry.family = m_fontEntry.family.trimmed();
            m_fonts.insert(*m_fontId, m_fontEntry);
        }
        m_fontId.reset();
        m_fontEntry = {};
    }
}

void RtfParser::appendColorTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';') {
            continue;
        }
        if (m_colors.size() < size_t(maxTableEntries)) {
            // In {\colortbl;\red255\green0\blue0;} index 0 is an invalid color and index 1 is red.
            m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
        }
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
    }
}

void RtfParser::flushBytes()
{
    if (m_pendingBytes.isEmpty()) {
        return;
    }
    // Decoded with the page in force now; see currentCodePage.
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
    // Sanitizing can leave nothing, for example a run of control characters, and then nothing is
    // sent.
    if (!text.isEmpty()) {
        m_sink.text(text, styleOf(m_pendingProps));
    }
}

void RtfParser::endParagraph()
{
    // Paragraph ends outside the body, such as \par in the font table, are ignored; the pending
    // run is sent first so its text comes before the break.
    if (top().destination == Destination::Body) {
        flushText();
        m_sink.paragraphEnd(top().alignment);
    }
}

int RtfParser::currentCodePage() const
{
    int codePage = 0;
    if (top().destination == Destination::FontTable) {
        codePage = m_fontEntry.codePage;
    } else {
        // A negative font means no \f has applied yet, so the default font from \deff is used.
        const int font = top().chars.font < 0 ? m_defaultFont : top().chars.font;
        codePage = m_fonts.value(font).codePage;
    }
    // A font with no positive page of its own falls back to the document's page.
    return codePage > 0 ? codePage : m_documentCodePage;
}

QString RtfParser::familyOf(int font) const
{
    return m_fonts.value(font).family;
}

QColor RtfParser::colorAt(int index) const
{
    // An index outside the table, such as one from \cf with no table, gives an invalid color.
    return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : QColor();
}

RtfCharStyle RtfParser::styleOf(const CharProps& props) const
{
    RtfCharStyle style;
    // Runs in the default font carry no family; the sink learns that family once, through
    // finish().
    if (props.font >= 0 && props.font != m_defaultFont) {
        style.fontFamily = familyOf(props.font);
    }
    // Half points become points, so 24 gives 12.0 and 0 gives 0.0.
    style.pointSize = props.halfPoints / 2.0;
    style.bold = props.bold;
    style.italic = props.italic;
    style.underline = props.underline;
    style.strike = props.strike;
    style.foreground = colorAt(props.foreground);
    style.background = colorAt(props.background);
    style.linkHref = props.link;
    return style;
}
