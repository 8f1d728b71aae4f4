#include "Widgets/FocusRing.h"

#include "Extensions/NamedColor.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr int ringWidth = 2;

} // namespace

void drawFocusRing(QWidget& surface)
{
    QPainter painter(&surface);
    QPen pen(namedColor(NamedColor::Accent, surface.palette()), ringWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int inset = ringWidth / 2;
    painter.drawRect(QRectF(surface.rect()).adjusted(inset, inset, -inset, -inset));
}
