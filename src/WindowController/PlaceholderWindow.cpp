#include "WindowController/PlaceholderWindow.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString& title, const QString& text, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , text_(new QLabel(text, this))
{
    setWindowTitle(title);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(text_, 0, Qt::AlignHCenter);
    layout->addStretch();
}

QString PlaceholderWindow::text() const
{
    return text_->text();
}

void PlaceholderWindow::setText(const QString& text)
{
    text_->setText(text);
}
