#include "HistoryPanel/HistoryPanelFrame.h"

#include "Extensions/NamedColor.h"
#include "Widgets/WindowBackgroundDrag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int titleBarHeight = 32;

} // namespace

HistoryPanelFrame::HistoryPanelFrame(const QString& title, QWidget* parent)
    : NonActivatingPanel(parent, Qt::FramelessWindowHint)
    , m_titleBar(new QWidget(this))
    , m_titleLayout(new QHBoxLayout(m_titleBar))
    , m_titleLabel(new QLabel(title, m_titleBar))
    , m_closeButton(new QToolButton(m_titleBar))
    , m_layout(new QVBoxLayout(this))
    , m_grip(new QSizeGrip(this))
{
    setWindowTitle(title);
    setMovableByWindowBackground(this, true);

    QFont titleFont = m_titleLabel->font();
    titleFont.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setTextFormat(Qt::PlainText);
    // Presses on the title go through to the panel, which moves it.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    connect(m_closeButton, &QToolButton::clicked, this, &HistoryPanelFrame::closeRequested);

    m_titleBar->setFixedHeight(titleBarHeight);
    m_titleLayout->setContentsMargins(12, 0, 6, 0);
    m_titleLayout->setSpacing(2);
    m_titleLayout->addWidget(m_titleLabel);
    m_titleLayout->addStretch();
    m_titleLayout->addWidget(m_closeButton);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_titleBar);
    m_layout->addSpacing(1); // the line under the title bar
    m_grip->resize(m_grip->sizeHint());
}

void HistoryPanelFrame::addTitleBarWidget(QWidget* widget)
{
    widget->setParent(m_titleBar);
    widget->setFocusPolicy(Qt::NoFocus);
    m_titleLayout->insertWidget(m_titleLayout->indexOf(m_closeButton), widget);
}

void HistoryPanelFrame::setContent(QWidget* content)
{
    content->setParent(this);
    m_layout->addWidget(content, 1);
    m_grip->raise();
}

void HistoryPanelFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), namedColor(NamedColor::TextBackground, palette()));
    // X11 without a compositor has no see-through corners, so the panel is a plain rectangle.
    painter.setPen(namedColor(NamedColor::Separator, palette()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawLine(1, titleBarHeight, width() - 2, titleBarHeight);
}

void HistoryPanelFrame::resizeEvent(QResizeEvent* event)
{
    NonActivatingPanel::resizeEvent(event);
    m_grip->move(width() - m_grip->width(), height() - m_grip->height());
    emit geometryChanged();
}

void HistoryPanelFrame::moveEvent(QMoveEvent* event)
{
    NonActivatingPanel::moveEvent(event);
    emit geometryChanged();
}
