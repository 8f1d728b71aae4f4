#include "RichText/RtfWriter.h"

#include "RichText/RtfCharStyle.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

#include <vector>

namespace {

// Readers take \u's number as signed 16-bit; surrogate halves go out one by one.
void appendUnicodeWord(QByteArray& out, char16_t unit)
{
    out += "\\u" + QByteArray::number(unit > 0x7FFF ? int(unit) - 0x10000 : int(unit)) + '?';
}

void appendEscaped(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\':
        case u'{':
        case u'}':
            out += '\\';
            out += char(unit);
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case QChar::LineSeparator:
            out += "\\line ";
            break;
        case QChar::Nbsp:
            out += "\\~";
            break;
        case QChar::SoftHyphen:
            out += "\\-";
            break;
        case 0x2011: // non-breaking hyphen
            out += "\\_";
            break;
        case QChar::ObjectReplacementCharacter:
            break;
        default:
            if (unit >= 0x20 && unit < 0x7F) {
                out += char(unit);
            } else if (unit >= 0x80 && c.category() != QChar::Other_Control) {
                appendUnicodeWord(out, unit);
            }
        }
    }
}

// Font names and link addresses keep every character, those that running text leaves out (control
// characters, U+FFFC) included.
void appendEscapedName(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
        } else {
            appendUnicodeWord(out, unit);
        }
    }
}

QByteArray alignmentWord(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) {
        return "\\qc";
    }
    if (horizontal & Qt::AlignJustify) {
        return "\\qj";
    }
    if (horizontal & Qt::AlignRight) {
        return "\\qr";
    }
    return {};
}

class Emitter final {
public:
    explicit Emitter(const QTextDocument& document)
    {
        fontIndex(document.defaultFont().family());
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block != document.begin()) {
                m_body += "\\par\n";
            }
            writeBlock(block);
        }
        // A mark with nothing after it ends the paragraph before it: an empty last paragraph needs its own.
        if (document.blockCount() > 1 && document.lastBlock().text().isEmpty()) {
            m_body += "\\par\n";
        }
    }

    QByteArray result() const
    {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            rtf += "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil ";
            appendEscapedName(rtf, m_fonts[i]);
            rtf += ";}";
        }
        rtf += '}';
        if (!m_colors.empty()) {
            rtf += "{\\colortbl;";
            for (const QColor& color : m_colors) {
                rtf += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green())
                    + "\\blue" + QByteArray::number(color.blue()) + ';';
            }
            rtf += '}';
        }
        return rtf + '\n' + m_body + "}\n";
    }

private:
    void writeBlock(const QTextBlock& block)
    {
        m_body += "\\pard" + alignmentWord(block.blockFormat().alignment()) + ' ';
        QString openLink;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const RtfCharStyle style = RtfCharStyle::fromFormat(fragment.charFormat());
            if (const QString link = RtfCharStyle::linkAddress(style.linkHref); link != openLink) {
                closeLink(openLink);
                openLink = link;
                openLinkField(openLink);
            }
            writeRun(style, fragment.text());
        }
        closeLink(openLink);
    }

    void openLinkField(const QString& href)
    {
        if (!href.isEmpty()) {
            m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
            appendEscapedName(m_body, href);
            m_body += "\"}}{\\fldrslt ";
        }
    }

    void closeLink(const QString& href)
    {
        if (!href.isEmpty()) {
            m_body += "}}";
        }
    }

    void writeRun(const RtfCharStyle& style, const QString& text)
    {
        QByteArray escaped;
        appendEscaped(escaped, text);
        if (escaped.isEmpty()) {
            return;
        }
        const QByteArray words = formatWords(style);
        if (words.isEmpty()) {
            m_body += escaped;
        } else {
            m_body += '{' + words + ' ' + escaped + '}';
        }
    }

    QByteArray formatWords(const RtfCharStyle& style)
    {
        QByteArray words;
        if (const int font = style.fontFamily.isEmpty() ? 0 : fontIndex(style.fontFamily); font != 0) {
            words += "\\f" + QByteArray::number(font);
        }
        if (style.pointSize > 0) {
            words += "\\fs" + QByteArray::number(std::max(1, qRound(style.pointSize * 2)));
        }
        words += QByteArray(style.bold ? "\\b" : "") + (style.italic ? "\\i" : "") + (style.underline ? "\\ul" : "")
            + (style.strike ? "\\strike" : "");
        if (style.foreground.isValid()) {
            words += "\\cf" + QByteArray::number(colorIndex(style.foreground));
        }
        if (style.background.isValid()) {
            // \cb is what most readers take as a background, \highlight what word processors take.
            const QByteArray index = QByteArray::number(colorIndex(style.background));
            words += "\\cb" + index + "\\highlight" + index;
        }
        return words;
    }

    // A family whose name is nothing once cleaned up is the default font's.
    int fontIndex(const QString& family)
    {
        const QString name = RtfCharStyle::fontFamilyName(family);
        if (name.isEmpty() && !m_fonts.empty()) {
            return 0;
        }
        const auto found = m_fontIndexes.constFind(name);
        if (found != m_fontIndexes.cend()) {
            return *found;
        }
        m_fonts.push_back(name);
        return m_fontIndexes[name] = int(m_fonts.size()) - 1;
    }

    int colorIndex(const QColor& color)
    {
        const QRgb rgb = color.rgb() | 0xFF000000;
        const auto found = m_colorIndexes.constFind(rgb);
        if (found != m_colorIndexes.cend()) {
            return *found;
        }
        m_colors.push_back(QColor::fromRgb(rgb));
        return m_colorIndexes[rgb] = int(m_colors.size()); // index 0 is the "automatic" entry
    }

    std::vector<QString> m_fonts;
    QHash<QString, int> m_fontIndexes;
    std::vector<QColor> m_colors;
    QHash<QRgb, int> m_colorIndexes;
    QByteArray m_body;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document)
{
    return Emitter(document).result();
}
