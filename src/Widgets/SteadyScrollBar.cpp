#include "Widgets/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

SteadyScrollBar::Look SteadyScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return Look{ .handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        .empty = option.minimum == option.maximum,
        .atMinimum = option.sliderValue == option.minimum,
        .atMaximum = option.sliderValue == option.maximum };
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // What is on screen already matches: a repaint still pending draws the new state anyway.
    if (change != SliderOrientationChange && m_hasPainted && isVisible() && look() == m_painted) {
        return;
    }
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_painted = look();
    m_hasPainted = true;
}
