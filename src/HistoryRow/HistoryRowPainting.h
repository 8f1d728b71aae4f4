#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class QPainter;
class WrappedText;

// The pieces every list draws its history rows with (the main window's list, the paste list, the floating
// panels' list), so a row's text, number box and pictures look and behave alike wherever it is shown. Main
// thread only.
namespace HistoryRowPainting {

// The font of a row's "No Preview" text: the row's own, medium weight.
QFont placeholderFont(const QFont& font);

// Draws the lines left-aligned and centred on the height of `area`, in `color`.
void drawCentredText(QPainter& painter, const WrappedText& text, const QRect& area, const QColor& color);

// The number box of the first rows: a rounded outline with the number centred in it, as plain text.
void drawNumberBox(
    QPainter& painter, const QRect& box, int number, const QFont& font, const QColor& outline, const QColor& text);

// A picture's size inside a box: its own when it fits, else scaled down to fit with its aspect kept (never
// smaller than a pixel each way).
QSize fittedInside(const QSize& picture, const QSize& box);

// A rectangle of `size` at the left of `area`, centred on its height.
QRect leftCentred(const QRect& area, const QSize& size);

} // namespace HistoryRowPainting
