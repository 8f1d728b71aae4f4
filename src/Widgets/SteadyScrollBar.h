#pragma once

#include <QRect>
#include <QScrollBar>

// A scroll bar that repaints when its range, value or steps change only if that changes what it shows. A list
// of a hundred thousand rows that gains one at the top keeps its handle where it was (at its smallest length,
// to the pixel), yet a plain scroll bar would repaint itself and the widgets behind it on every such change.
// Everything else (hover, presses, size, style) repaints as usual.
class SteadyScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a change of range, value or steps can alter in the drawing.
    struct Look {
        QRect handle;
        bool empty = false;
        bool atMinimum = false;
        bool atMaximum = false;

        bool operator==(const Look&) const = default;
    };
    Look look() const;

    Look m_painted; // as last painted
    bool m_hasPainted = false;
};
