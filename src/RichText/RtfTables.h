#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The font and colour tables of one RTF document and the code pages its 8-bit text is in. Each table keeps
// at most maxEntries entries: a hostile table of a few bytes per entry must not cost many times its size.
class RtfTables final {
public:
    static constexpr int maxEntries = 16384;
    enum class Component { Red, Green, Blue };

    void setDocumentCodePage(int codePage); // ignored unless positive
    void setDefaultFont(int font);
    int defaultFont() const { return m_defaultFont; }

    // Font table: \fN starts an entry, \fcharsetN or \cpgN gives its code page, and its text up to ";" is
    // its family name.
    void beginFont(int font);
    void setFontCharset(int charset);
    void setFontCodePage(int codePage);
    void appendFontText(QStringView text);

    // Colour table: \redN \greenN \blueN, each entry ending at ";". An entry without any is "automatic".
    void setColorComponent(Component component, int value);
    void appendColorText(QStringView text);

    QString family(int font) const; // empty for a font not in the table
    QColor color(int index) const; // invalid for "automatic" and for indexes not in the table
    int codePage(int font) const; // the font's, else the document's; a font below 0 is the default font
    int fontTableCodePage() const; // the code page of the entry being read

private:
    struct Font {
        QString family{};
        int codePage = 0; // 0: the document's
    };

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    std::optional<int> m_fontId;
    Font m_font;
    std::vector<QColor> m_colors;
    int m_components[3] = { 0, 0, 0 };
    bool m_colorGiven = false;
};
