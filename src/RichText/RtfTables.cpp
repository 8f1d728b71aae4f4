#include "RichText/RtfTables.h"

#include "RichText/RtfTextDecoder.h"

#include <algorithm>

namespace {

// Family names beyond this are damage, and every fragment of the document would carry the long name.
constexpr qsizetype maxFamilyLength = 256;

} // namespace

void RtfTables::setDocumentCodePage(int codePage)
{
    if (codePage > 0) {
        m_documentCodePage = codePage;
    }
}

void RtfTables::setDefaultFont(int font)
{
    m_defaultFont = font;
}

void RtfTables::beginFont(int font)
{
    m_fontId = font;
    m_font = {};
}

void RtfTables::setFontCharset(int charset)
{
    m_font.codePage = RtfTextDecoder::codePageForCharset(charset, 0);
}

void RtfTables::setFontCodePage(int codePage)
{
    m_font.codePage = std::max(codePage, 0);
}

void RtfTables::appendFontText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';') {
            if (m_font.family.size() < maxFamilyLength) {
                m_font.family += c;
            }
            continue;
        }
        if (m_fontId && (m_fonts.size() < maxEntries || m_fonts.contains(*m_fontId))) {
            m_font.family = m_font.family.trimmed();
            m_fonts.insert(*m_fontId, m_font);
        }
        m_fontId.reset();
        m_font = {};
    }
}

void RtfTables::setColorComponent(Component component, int value)
{
    m_components[int(component)] = std::clamp(value, 0, 255);
    m_colorGiven = true;
}

void RtfTables::appendColorText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';') {
            continue;
        }
        if (m_colors.size() < size_t(maxEntries)) {
            m_colors.push_back(m_colorGiven ? QColor(m_components[0], m_components[1], m_components[2]) : QColor());
        }
        std::fill(std::begin(m_components), std::end(m_components), 0);
        m_colorGiven = false;
    }
}

QString RtfTables::family(int font) const
{
    return m_fonts.value(font).family;
}

QColor RtfTables::color(int index) const
{
    return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : QColor();
}

int RtfTables::codePage(int font) const
{
    const int codePage = m_fonts.value(font < 0 ? m_defaultFont : font).codePage;
    return codePage > 0 ? codePage : m_documentCodePage;
}

int RtfTables::fontTableCodePage() const
{
    return m_font.codePage > 0 ? m_font.codePage : m_documentCodePage;
}
