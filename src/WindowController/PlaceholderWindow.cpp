#include "WindowController/PlaceholderWindow.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString& title, const QString& text, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_text(new QLabel(text, this))
{
    setWindowTitle(title);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    layout->addStretch();
}

QString PlaceholderWindow::text() const
{
    return m_text->text();
}

void PlaceholderWindow::setText(const QString& text)
{
    m_text->setText(text);
}
