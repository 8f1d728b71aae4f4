#pragma once

#include "Extensions/StyledText.h"

#include <QFont>
#include <QList>
#include <QStaticText>
#include <QWidget>

#include <optional>

class QPainter;

// One line of StyledText (a metadata line), cut with "…" at the end when it is wider than the label.
// Colours are resolved against the label's palette when it paints, so the line follows the theme. The
// accessible name is the plain text. Main thread only.
class StyledTextLabel final : public QWidget {
    Q_OBJECT

public:
    explicit StyledTextLabel(QWidget* parent = nullptr);

    const StyledText& styledText() const { return m_text; }
    void setStyledText(const StyledText& text);
    QString text() const { return m_text.plainText(); }

    // The colour of runs that name none; none: the palette's text colour.
    void setDefaultColor(std::optional<NamedColor> color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The runs as drawn in `width` pixels: whole runs while they fit, then the run that does not, cut and
    // ended with "…"; the rest is left out.
    StyledText elidedText(int width) const;

    // The same for any font; and one line drawn as the label draws it, vertically centred in `rect`, in the
    // palette's colours (runs without a colour in `defaultColor`). For painting lines outside a label.
    static StyledText elidedText(const StyledText& text, const QFont& font, qreal width);
    static void paintLine(QPainter& painter, const StyledText& text, const QRectF& rect, const QFont& font,
        const QPalette& palette, const QColor& defaultColor);

    // A line laid out once for a width and font, for lists that paint the same line on every repaint: the cut
    // runs, each shaped once with its font, its advance and ascent, and the line's font's ascent and descent,
    // which place the baseline in a rectangle.
    struct MeasuredLine {
        struct Run {
            QStaticText text;
            QFont font;
            std::optional<NamedColor> color;
            qreal advance = 0;
            qreal ascent = 0;
        };
        QList<Run> runs;
        qreal ascent = 0;
        qreal descent = 0;
        // Whether the line was cut to the width it was measured for; if not, its runs are the same at any width
        // of at least `naturalWidth`.
        bool elided = false;
        qreal naturalWidth = 0;
    };
    static MeasuredLine measureLine(const StyledText& text, const QFont& font, qreal width);
    // Draws it to the pixel as paintLine draws the line it was measured from, without shaping it again.
    static void paintLine(QPainter& painter, const MeasuredLine& line, const QRectF& rect, const QPalette& palette,
        const QColor& defaultColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    StyledText m_text;
    std::optional<NamedColor> m_defaultColor;
};
