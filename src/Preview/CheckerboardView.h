#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

// A background of squares in the text background colour and the alternate row colour, behind images that
// may be transparent. Main thread only.
class CheckerboardView : public QWidget {
    Q_OBJECT

public:
    static constexpr int squareSize = 10;

    explicit CheckerboardView(QWidget* parent = nullptr);

    // The squares of the second colour for a view of that size: row r and column c (from 0) with r + c odd,
    // as many rows and columns as it takes to cover the view.
    static QList<QRect> secondColorSquares(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
