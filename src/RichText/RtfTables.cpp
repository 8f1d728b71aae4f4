#include "RichText/RtfTables.h"

#include "RichText/RtfCharStyle.h"
#include "RichText/RtfTextDecoder.h"

#include <algorithm>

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
            // Family names beyond this are damage, and every fragment of the document would carry them.
            if (m_font.family.size() < RtfCharStyle::maxFamilyLength) {
                m_font.family += c;
            }
            continue;
        }
        if (m_fontId && (m_fonts.size() < maxEntries || m_fonts.contains(*m_fontId))) {
            m_font.family = RtfCharStyle::fontFamilyName(m_font.family);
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
    const auto found = m_fonts.constFind(font < 0 ? m_defaultFont : font);
    const int codePage = found == m_fonts.cend() ? 0 : found->codePage;
    return codePage > 0 ? codePage : m_documentCodePage;
}

int RtfTables::fontTableCodePage() const
{
    return m_font.codePage > 0 ? m_font.codePage : m_documentCodePage;
}
