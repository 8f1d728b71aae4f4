#include "Preview/CheckerboardView.h"

#include "Extensions/NamedColor.h"

#include <QPaintEvent>
#include <QPainter>

CheckerboardView::CheckerboardView(QWidget* parent)
    : QWidget(parent)
{
}

QList<QRect> CheckerboardView::secondColorSquares(const QSize& size)
{
    const int rows = (size.height() + squareSize - 1) / squareSize;
    const int columns = (size.width() + squareSize - 1) / squareSize;
    QList<QRect> squares;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if ((row + column) % 2 == 1) {
                squares.append(QRect(column * squareSize, row * squareSize, squareSize, squareSize));
            }
        }
    }
    return squares;
}

void CheckerboardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), namedColor(NamedColor::TextBackground, palette()));
    const QColor second = namedColor(NamedColor::AlternateBackground, palette());
    for (const QRect& square : secondColorSquares(size())) {
        if (square.intersects(event->rect())) {
            painter.fillRect(square, second);
        }
    }
}
