#include "Preview/LinkPreviewView.h"

#include "Preview/PreviewContentBuilder.h"
#include "Preview/PreviewTextView.h"
#include "Widgets/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int faviconSide = 32;

} // namespace

LinkPreviewView::LinkPreviewView(const QString& address, const QUrl& url, const std::optional<QString>& pageTitle,
    const std::optional<QImage>& favicon, QWidget* parent)
    : QWidget(parent)
    , m_text(new PreviewTextView(*linkPreviewDocument(address, pageTitle, font(), palette()), this))
    , m_open(new QPushButton(symbolIcon(QStringLiteral("globe")), tr("Open in Browser"), this))
{
    auto* icon = new QLabel(this);
    icon->setPixmap(favicon ? QPixmap::fromImage(
                        favicon->scaled(faviconSide, faviconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                            : symbolIcon(QStringLiteral("globe")).pixmap(faviconSide, faviconSide));
    icon->setFixedSize(faviconSide, faviconSide);

    auto* text = new QVBoxLayout;
    text->addWidget(m_text, 1);
    text->addWidget(m_open, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 10);
    layout->setSpacing(12);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);

    m_open->setAccessibleName(tr("Open %1 in the browser").arg(url.toDisplayString()));
    connect(m_open, &QPushButton::clicked, this, [this, url] { emit openRequested(url); });
    connect(m_text, &PreviewTextView::linkClicked, this, &LinkPreviewView::openRequested);
}

QString LinkPreviewView::text() const
{
    return m_text->document()->toPlainText();
}
