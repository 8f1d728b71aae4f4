#include "Widgets/NoticeWindow.h"

#include "Widgets/LiteralText.h"
#include "Widgets/PlainTextLabel.h"
#include "Widgets/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int noticeTextWidth = 380; // pixels: the data folder's path and the reason on a few lines

} // namespace

NoticeWindow::NoticeWindow(QWidget* parent)
    : NonActivatingPanel(parent)
    , m_title(makePlainTextLabel({}, this))
    , m_text(makePlainTextLabel({}, this))
{
    auto* sign = new QLabel(this);
    const int signSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(signSize));
    sign->setAlignment(Qt::AlignTop);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setObjectName(QStringLiteral("noticeTitle"));
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setFixedWidth(noticeTextWidth);
    // The window takes no focus, so neither do its labels or button: a click on them must not ask for it.
    for (QLabel* label : { m_title, m_text }) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* words = new QVBoxLayout;
    words->addWidget(m_title);
    words->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    words->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sign, 0, Qt::AlignTop);
    layout->addLayout(words);
    ScreenFit::keepOnScreen(*this);
}

void NoticeWindow::present(const QString& title, const QString& text)
{
    setWindowTitle(literalWindowTitle(title));
    m_title->setText(title);
    m_text->setText(text);
    adjustSize();
    show();
}

QString NoticeWindow::text() const
{
    return m_text->text();
}
