#include "Preview/LinkPreviewView.h"

#include "Extensions/DisplayHost.h"
#include "Widgets/PlainTextLabel.h"
#include "Widgets/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int faviconSide = 32;

} // namespace

LinkPreviewView::LinkPreviewView(
    const QUrl& url, const std::optional<QString>& pageTitle, const std::optional<QImage>& favicon, QWidget* parent)
    : QWidget(parent)
    , m_title(makePlainTextLabel(
          pageTitle ? pageTitle->trimmed() : displayHost(url.toString(QUrl::FullyEncoded)).value_or(QString()), this))
    , m_address(makePlainTextLabel(url.toDisplayString(), this, NamedColor::SecondaryLabel))
    , m_open(new QPushButton(symbolIcon(QStringLiteral("globe")), tr("Open in Browser"), this))
{
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);

    auto* icon = new QLabel(this);
    icon->setPixmap(favicon ? QPixmap::fromImage(
                        favicon->scaled(faviconSide, faviconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                            : symbolIcon(QStringLiteral("globe")).pixmap(faviconSide, faviconSide));
    icon->setFixedSize(faviconSide, faviconSide);

    auto* text = new QVBoxLayout;
    text->addWidget(m_title);
    text->addWidget(m_address);
    text->addWidget(m_open, 0, Qt::AlignLeft);
    text->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 10);
    layout->setSpacing(12);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);

    m_open->setAccessibleName(tr("Open %1 in the browser").arg(url.toDisplayString()));
    connect(m_open, &QPushButton::clicked, this, [this, url] { emit openRequested(url); });
}

QString LinkPreviewView::titleText() const
{
    return m_title->text();
}

QString LinkPreviewView::addressText() const
{
    return m_address->text();
}
