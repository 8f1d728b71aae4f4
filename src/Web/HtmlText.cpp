#include "Web/HtmlText.h"

#include "Extensions/OfferedText.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace {

// Elements whose content is no text of the page: it is skipped up to their end tag.
const QSet<QString>& skippedElements()
{
    static const QSet<QString> names{ QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title"),
        QStringLiteral("template"), QStringLiteral("noscript") };
    return names;
}

// Elements that start and end a block: their text stands on lines of its own.
const QSet<QString>& blockElements()
{
    static const QSet<QString> names{ QStringLiteral("address"), QStringLiteral("article"), QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("caption"), QStringLiteral("dd"), QStringLiteral("details"),
        QStringLiteral("div"), QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("fieldset"),
        QStringLiteral("figcaption"), QStringLiteral("figure"), QStringLiteral("footer"), QStringLiteral("form"),
        QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
        QStringLiteral("h6"), QStringLiteral("header"), QStringLiteral("hr"), QStringLiteral("li"),
        QStringLiteral("main"), QStringLiteral("nav"), QStringLiteral("ol"), QStringLiteral("p"), QStringLiteral("pre"),
        QStringLiteral("section"), QStringLiteral("summary"), QStringLiteral("table"), QStringLiteral("tbody"),
        QStringLiteral("tfoot"), QStringLiteral("thead"), QStringLiteral("tr"), QStringLiteral("ul") };
    return names;
}

// The named character references copied text uses; any other stays as written.
const QHash<QString, char16_t>& namedCharacters()
{
    static const QHash<QString, char16_t> characters{ { QStringLiteral("amp"), u'&' }, { QStringLiteral("lt"), u'<' },
        { QStringLiteral("gt"), u'>' }, { QStringLiteral("quot"), u'"' }, { QStringLiteral("apos"), u'\'' },
        { QStringLiteral("nbsp"), u'\u00a0' }, { QStringLiteral("shy"), u'\u00ad' },
        { QStringLiteral("copy"), u'\u00a9' }, { QStringLiteral("reg"), u'\u00ae' },
        { QStringLiteral("trade"), u'\u2122' }, { QStringLiteral("deg"), u'\u00b0' },
        { QStringLiteral("times"), u'\u00d7' }, { QStringLiteral("divide"), u'\u00f7' },
        { QStringLiteral("para"), u'\u00b6' }, { QStringLiteral("sect"), u'\u00a7' },
        { QStringLiteral("middot"), u'\u00b7' }, { QStringLiteral("bull"), u'\u2022' },
        { QStringLiteral("hellip"), u'\u2026' }, { QStringLiteral("ndash"), u'\u2013' },
        { QStringLiteral("mdash"), u'\u2014' }, { QStringLiteral("lsquo"), u'\u2018' },
        { QStringLiteral("rsquo"), u'\u2019' }, { QStringLiteral("sbquo"), u'\u201a' },
        { QStringLiteral("ldquo"), u'\u201c' }, { QStringLiteral("rdquo"), u'\u201d' },
        { QStringLiteral("bdquo"), u'\u201e' }, { QStringLiteral("laquo"), u'\u00ab' },
        { QStringLiteral("raquo"), u'\u00bb' }, { QStringLiteral("euro"), u'\u20ac' },
        { QStringLiteral("pound"), u'\u00a3' }, { QStringLiteral("yen"), u'\u00a5' },
        { QStringLiteral("cent"), u'\u00a2' }, { QStringLiteral("ensp"), u'\u2002' },
        { QStringLiteral("emsp"), u'\u2003' }, { QStringLiteral("thinsp"), u'\u2009' } };
    return characters;
}

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlphanumeric(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The walk over the markup, writing the text as it goes.
class TextReader {
public:
    explicit TextReader(const QString& html)
        : m_html(html)
    {
    }

    QString run()
    {
        while (m_at < m_html.size()) {
            const QChar c = m_html.at(m_at);
            if (c == u'<' && readMarkup()) {
                continue;
            }
            if (c == u'&') {
                readReference();
                continue;
            }
            if (isHtmlSpace(c) && m_preformatted == 0) {
                m_space = true;
                ++m_at;
                continue;
            }
            // The text up to the next tag, reference or (outside <pre>) white space, in one piece.
            qsizetype end = m_at + 1;
            while (end < m_html.size() && isPlain(m_html.at(end))) {
                ++end;
            }
            write(QStringView(m_html).mid(m_at, end - m_at));
            m_at = end;
        }
        return m_text.trimmed();
    }

private:
    bool isPlain(QChar c) const { return c != u'<' && c != u'&' && (m_preformatted > 0 || !isHtmlSpace(c)); }

    void write(QStringView text)
    {
        if (m_space && !m_text.isEmpty() && !m_text.endsWith(u'\n') && !m_text.endsWith(u'\t')) {
            m_text.append(u' ');
        }
        m_space = false;
        m_text.append(text);
    }

    // A block starts or ends: what follows goes on a new line.
    void endLine()
    {
        m_space = false;
        while (m_text.endsWith(u' ')) {
            m_text.chop(1);
        }
        if (!m_text.isEmpty() && !m_text.endsWith(u'\n')) {
            m_text.append(u'\n');
        }
    }

    // A tag, comment or declaration at m_at, read past; false when the '<' starts none and is text.
    bool readMarkup()
    {
        const QStringView rest = QStringView(m_html).mid(m_at);
        if (rest.startsWith(u"<!--")) {
            skipPast(u"-->", 4);
            return true;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            skipPast(u">", 2);
            return true;
        }
        const bool closing = rest.startsWith(u"</");
        const qsizetype nameStart = m_at + (closing ? 2 : 1);
        if (nameStart >= m_html.size() || !isAsciiLetter(m_html.at(nameStart))) {
            return false;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < m_html.size() && isAsciiAlphanumeric(m_html.at(nameEnd))) {
            ++nameEnd;
        }
        const QString name = m_html.mid(nameStart, nameEnd - nameStart).toLower();
        m_at = nameEnd;
        skipAttributes();
        noteElement(name, closing);
        return true;
    }

    // Up to and past the '>' that ends the tag; a '>' within a quoted value does not.
    void skipAttributes()
    {
        QChar quote;
        while (m_at < m_html.size()) {
            const QChar c = m_html.at(m_at++);
            if (!quote.isNull()) {
                if (c == quote) {
                    quote = QChar();
                }
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return;
            }
        }
    }

    void noteElement(const QString& name, bool closing)
    {
        if (name == QLatin1String("br")) {
            m_space = false;
            while (m_text.endsWith(u' ')) {
                m_text.chop(1);
            }
            m_text.append(u'\n');
            return;
        }
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            if (!closing && !m_text.isEmpty() && !m_text.endsWith(u'\n')) {
                m_space = false;
                m_text.append(u'\t');
            }
            return;
        }
        if (!closing && skippedElements().contains(name)) {
            skipPastEndTag(name);
            return;
        }
        if (name == QLatin1String("pre")) {
            m_preformatted = closing ? std::max(0, m_preformatted - 1) : m_preformatted + 1;
        }
        if (blockElements().contains(name)) {
            endLine();
        }
    }

    // Past the end tag of a skipped element, whose content is no text; to the end when it has none.
    void skipPastEndTag(const QString& name)
    {
        const QString endTag = QStringLiteral("</") + name;
        const qsizetype end = m_html.indexOf(endTag, m_at, Qt::CaseInsensitive);
        if (end < 0) {
            m_at = m_html.size();
            return;
        }
        m_at = end + endTag.size();
        skipAttributes();
    }

    void skipPast(QStringView end, qsizetype from)
    {
        const qsizetype found = m_html.indexOf(end, m_at + from);
        m_at = found < 0 ? m_html.size() : found + end.size();
    }

    // A character reference at m_at ("&amp;", "&#233;", "&#xe9;"), written as its character; a '&' that starts
    // none is written as it stands.
    void readReference()
    {
        const qsizetype start = m_at + 1;
        const bool numeric = start < m_html.size() && m_html.at(start) == u'#';
        const std::optional<Reference> reference = numeric ? numericReference(start + 1) : namedReference(start);
        if (!reference) {
            write(u"&");
            m_at = start;
            return;
        }
        m_at = reference->end;
        write(QString::fromUcs4(&reference->character, 1));
    }

    struct Reference {
        char32_t character;
        qsizetype end; // past the reference and its ';'
    };

    // After "&#": decimal digits, or "x" and hexadecimal ones. U+FFFD for a character no text may hold.
    std::optional<Reference> numericReference(qsizetype from) const
    {
        const bool hexadecimal = from < m_html.size() && (m_html.at(from) == u'x' || m_html.at(from) == u'X');
        const int base = hexadecimal ? 16 : 10;
        qsizetype end = hexadecimal ? from + 1 : from;
        const qsizetype digitsStart = end;
        char32_t value = 0;
        while (end < m_html.size()) {
            const int digit = digitValue(m_html.at(end), base);
            if (digit < 0) {
                break;
            }
            // Past the last character the value only needs to stay past it.
            value = std::min<char32_t>(value * char32_t(base) + char32_t(digit), 0x110000);
            ++end;
        }
        if (end == digitsStart) {
            return std::nullopt;
        }
        if (value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
            value = 0xfffd;
        }
        return Reference{ value, end < m_html.size() && m_html.at(end) == u';' ? end + 1 : end };
    }

    // A name of the table, with or without its ';'.
    std::optional<Reference> namedReference(qsizetype from) const
    {
        qsizetype end = from;
        while (end < m_html.size() && end - from < longestName && isAsciiAlphanumeric(m_html.at(end))) {
            ++end;
        }
        const auto named = namedCharacters().constFind(m_html.mid(from, end - from));
        if (named == namedCharacters().constEnd()) {
            return std::nullopt;
        }
        return Reference{ *named, end < m_html.size() && m_html.at(end) == u';' ? end + 1 : end };
    }

    static int digitValue(QChar c, int base)
    {
        if (c >= u'0' && c <= u'9') {
            return c.unicode() - u'0';
        }
        if (base == 16 && c >= u'a' && c <= u'f') {
            return c.unicode() - u'a' + 10;
        }
        if (base == 16 && c >= u'A' && c <= u'F') {
            return c.unicode() - u'A' + 10;
        }
        return -1;
    }

    static constexpr qsizetype longestName = 8;

    const QString& m_html;
    qsizetype m_at = 0;
    QString m_text;
    bool m_space = false;
    int m_preformatted = 0;
};

} // namespace

QString HtmlText::plainText(const QByteArray& html)
{
    const QString text = offeredText(html.size() > maxInputBytes ? html.first(maxInputBytes) : html);
    return TextReader(text).run();
}
