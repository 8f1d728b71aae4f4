#include "Web/HtmlMarkupBound.h"

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(const QByteArray& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* candidate) { return name == candidate; });
}

// Elements without content.
bool isVoid(const QByteArray& name)
{
    return isOneOf(name,
        { "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img", "input", "keygen",
            "link", "meta", "param", "source", "track", "wbr" });
}

// Elements the parser keeps reopening: each one left open costs a copy for every later paragraph.
bool isFormatting(const QByteArray& name)
{
    return isOneOf(
        name, { "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u" });
}

// Elements whose content is text up to their end tag, wherever the parser meets them outside the contexts
// listed in RawTextContext.
bool hasRawText(const QByteArray& name)
{
    return isOneOf(name, { "script", "style", "title", "textarea" });
}

// Inside these the parser ignores a <style> or <title> (select, frameset) or reads all of them as markup
// (foreign content: svg, math), so their content is scanned as markup. In foreign content a <link> or
// <meta> is an ordinary element that stays open, so no element counts as void there either.
bool suspendsRawText(const QByteArray& name)
{
    return isOneOf(name, { "select", "frameset", "svg", "math" });
}

struct Tag {
    QByteArray name; // lower case
    qsizetype end = -1; // just past the '>'; -1 when the input ends first
    int attributes = 0;
    bool closing = false;
};

qsizetype skipSpaces(QByteArrayView html, qsizetype i)
{
    while (i < html.size() && isTagSpace(html[i])) {
        ++i;
    }
    return i;
}

// An attribute value after its '=': quoted, or up to white space or '>'.
qsizetype skipValue(QByteArrayView html, qsizetype i)
{
    i = skipSpaces(html, i);
    if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const qsizetype close = html.indexOf(html[i], i + 1);
        return close < 0 ? html.size() : close + 1;
    }
    while (i < html.size() && !isTagSpace(html[i]) && html[i] != '>') {
        ++i;
    }
    return i;
}

// The tag that starts at `at` (a '<'), read as the tokenizer reads it; none when the '<' starts text.
std::optional<Tag> readTag(QByteArrayView html, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    if (i >= html.size() || !isAsciiLetter(html[i])) {
        return std::nullopt;
    }
    const qsizetype nameStart = i;
    while (i < html.size() && !isTagSpace(html[i]) && html[i] != '/' && html[i] != '>') {
        ++i;
    }
    tag.name = html.sliced(nameStart, i - nameStart).toByteArray().toLower();
    while (i < html.size()) {
        const char c = html[i];
        if (c == '>') {
            tag.end = i + 1;
            return tag;
        }
        if (isTagSpace(c) || c == '/') {
            ++i;
            continue;
        }
        ++tag.attributes;
        ++i; // a name's first character may be anything, '=' included
        while (i < html.size() && !isTagSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=') {
            ++i;
        }
        i = skipSpaces(html, i);
        if (i < html.size() && html[i] == '=') {
            i = skipValue(html, i + 1);
        }
    }
    return tag;
}

// Comments, doctypes and processing instructions: where the one starting at `at` ends; -1 when `at`
// starts none of them.
qsizetype endOfDeclaration(QByteArrayView html, qsizetype at)
{
    if (at + 1 >= html.size() || (html[at + 1] != '!' && html[at + 1] != '?')) {
        return -1;
    }
    if (html.sliced(at).startsWith("<!--")) {
        // Searching from the second dash finds the abrupt ends "<!-->" and "<!--->" too.
        const qsizetype plain = html.indexOf("-->", at + 2);
        const qsizetype bang = html.indexOf("--!>", at + 2);
        if (plain < 0 && bang < 0) {
            return html.size();
        }
        return plain >= 0 && (bang < 0 || plain < bang) ? plain + 3 : bang + 4;
    }
    const qsizetype close = html.indexOf('>', at);
    return close < 0 ? html.size() : close + 1;
}

// The elements the scan takes as open. An end tag closes only the element on top: the parser may close
// more, or ignore an end tag whose element lies deeper, so only this way is the depth never underestimated.
class OpenElements {
public:
    void open(const QByteArray& name)
    {
        m_names.push_back(name);
        m_rawTextSuspenders += suspendsRawText(name) ? 1 : 0;
    }

    void close(const QByteArray& name)
    {
        if (!m_names.empty() && m_names.back() == name) {
            m_rawTextSuspenders -= suspendsRawText(name) ? 1 : 0;
            m_names.pop_back();
        }
    }

    qsizetype depth() const { return qsizetype(m_names.size()); }
    bool rawTextSuspended() const { return m_rawTextSuspenders > 0; }

private:
    std::vector<QByteArray> m_names;
    int m_rawTextSuspenders = 0;
};

// Past the raw text that follows an element's start tag: at the first "</name", where the parser's raw
// text ends at the earliest.
qsizetype endOfRawText(QByteArrayView html, const QByteArray& name, qsizetype from)
{
    const qsizetype at = HtmlMarkupBound::indexOfIgnoringCase(html, "</" + name, from);
    return at < 0 ? html.size() : at;
}

} // namespace

qsizetype HtmlMarkupBound::indexOfIgnoringCase(QByteArrayView html, QByteArrayView lowerCaseNeedle, qsizetype from)
{
    const auto at = std::search(html.begin() + std::clamp<qsizetype>(from, 0, html.size()), html.end(),
        lowerCaseNeedle.begin(), lowerCaseNeedle.end(), [](char byte, char wanted) {
            return (byte >= 'A' && byte <= 'Z' ? char(byte + ('a' - 'A')) : byte) == wanted;
        });
    return at == html.end() ? -1 : at - html.begin();
}

qsizetype HtmlMarkupBound::boundedLength(QByteArrayView html, const Limits& limits)
{
    OpenElements open;
    int elements = 0;
    qsizetype i = 0;
    while ((i = html.indexOf('<', i)) >= 0) {
        if (const qsizetype end = endOfDeclaration(html, i); end >= 0) {
            i = end;
            continue;
        }
        const std::optional<Tag> tag = readTag(html, i);
        if (!tag) {
            ++i;
            continue;
        }
        if (tag->attributes > limits.maxAttributes) {
            return i;
        }
        if (tag->closing) {
            open.close(tag->name);
        } else {
            if (++elements > limits.maxElements || isFormatting(tag->name)) {
                return i;
            }
            // Elements whose end the parser may infer (<p>, <li>) are counted as open all the same: some of
            // them do nest when other elements come between.
            if (!isVoid(tag->name) || open.rawTextSuspended()) {
                open.open(tag->name);
                if (open.depth() > limits.maxDepth) {
                    return i;
                }
            }
        }
        if (tag->end < 0) {
            return html.size();
        }
        i = tag->end;
        if (!tag->closing && hasRawText(tag->name) && !open.rawTextSuspended()) {
            i = endOfRawText(html, tag->name, i);
        } else if (!tag->closing && tag->name == "plaintext" && !open.rawTextSuspended()) {
            return html.size(); // the rest is text
        }
    }
    return html.size();
}
