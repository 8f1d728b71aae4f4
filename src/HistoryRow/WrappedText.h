#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>

class QPaintDevice;
class QPainter;

// Plain text on at most `maxLines` lines of a width, as every list draws a row's text: the text's own line
// breaks (Extensions/LineBreaks: LF, CR LF, CR, U+2028, U+2029 and the rarer ones) start a new line and long lines wrap
// at word boundaries (anywhere in a word wider than the line). When text is left over, the last line shows the rest of
// its own paragraph and ends in "…" (cut to the width if need be): the next paragraph is never joined onto it. The
// lines are laid out once, at construction, because shaping a row's text costs far more than drawing it. `device` is
// the one the lines will be drawn on (its resolution), none for the screen's. Main thread only (fonts).
class WrappedText final {
public:
    WrappedText(const QString& text, const QFont& font, int width, int maxLines, QPaintDevice* device = nullptr);
    ~WrappedText();
    WrappedText(const WrappedText&) = delete;
    WrappedText& operator=(const WrappedText&) = delete;

    // The lines as shown, without their line breaks or trailing spaces.
    const QStringList& lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    // The height of the lines drawn: heightOf(lineCount()).
    int height() const;

    // The height `lines` lines of the font take as they are laid out and drawn here, one fractional line
    // spacing apart, rounded up to whole pixels: the one measure every row and cell sizes its text
    // by, so that what is measured is what is painted whatever the font's metrics.
    static int heightOf(int lines, const QFont& font, QPaintDevice* device = nullptr);

    // Draws the lines in the font given and the painter's pen, the first one's top at `topLeft`, one line
    // spacing apart.
    void draw(QPainter& painter, const QPoint& topLeft) const;

    // Whether drawCut can end the lines short at their right: none of them runs right to left, which a cut at the
    // right would take the start of.
    bool cuttable() const { return m_cuttable; }
    // Draws the lines as draw does, each line that runs past `visibleWidth` ending before it in "…". What covers
    // the right end of a row (its buttons) then leaves the lines where they were, without laying them out again.
    void drawCut(QPainter& painter, const QPoint& topLeft, int visibleWidth) const;

private:
    // Lays out the first `length` characters of the text (all of them, or part of a long one); false when part
    // of the text cannot tell the lines the whole would show.
    bool layOut(
        const QString& whole, qsizetype length, const QFont& font, int width, int maxLines, QPaintDevice* device);

    std::unique_ptr<QTextLayout> m_layout;
    std::unique_ptr<QTextLayout> m_elidedLast; // the last line when text is left over
    QStringList m_lines;
    qreal m_lineSpacing = 0;
    qreal m_lineHeight = 0; // of the glyphs of one line, taller than the spacing in fonts of negative leading
    bool m_cuttable = true;
};
