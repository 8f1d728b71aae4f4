#include "Preview/PreviewController.h"

#include "Core/MainThread.h"
#include "Extensions/ColorExtensions.h"
#include "Extensions/DateText.h"
#include "Extensions/DisplayHost.h"
#include "Extensions/LenientURL.h"
#include "Extensions/MetadataText.h"
#include "Extensions/TextDocumentExtensions.h"
#include "Platform/Desktop/Desktop.h"
#include "Preview/FilePreviewView.h"
#include "Preview/LinkPreviewView.h"
#include "Preview/PreviewImageView.h"
#include "Preview/PreviewLinkPolicy.h"
#include "Preview/PreviewTextView.h"
#include "Store/History/HistoryMetadataText.h"
#include "Store/History/HistoryPresentation.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Snippet/SnippetMetadataText.h"
#include "Widgets/LiteralText.h"
#include "Widgets/StyledTextLabel.h"
#include "Widgets/SymbolIcon.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int metadataPixelSize = 11;

StyledText historyMetadataLine(const History& history)
{
    StyledText line(typeDescription(history));
    line.append(metadataSeparator());
    if (const auto metadata = metadataText(history, MetadataTextOptions{ true, true, true })) {
        line.append(*metadata);
        line.append(metadataSeparator());
    }
    line.append(StyledText(relativeDateTimeText(history.copiedAt)));
    return line;
}

} // namespace

QColor readableBackground(const QTextDocument& document, const QColor& textBackground)
{
    if (const auto background = leadingBackgroundColor(document)) {
        return *background;
    }
    if (const auto foreground = leadingForegroundColor(document);
        foreground && isSimilarColor(*foreground, textBackground, 0.1)) {
        return invertedColor(*foreground);
    }
    return textBackground;
}

PreviewController::PreviewController(const History& history, const QList<PasteboardItem>& items,
    std::shared_ptr<const PreviewContent> content, bool previewURL, Desktop& desktop, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_desktop(desktop)
    , m_history(history)
    , m_items(items)
{
    setUpViews();
    showHistoryContent(previewURL);
}

PreviewController::PreviewController(
    const Snippet& snippet, std::shared_ptr<const PreviewContent> content, Desktop& desktop, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_desktop(desktop)
    , m_snippet(snippet)
{
    setUpViews();
    showSnippetContent();
}

PreviewController::~PreviewController() = default;

const StyledText& PreviewController::metadataText() const
{
    return m_metadataLabel->styledText();
}

void PreviewController::setUpViews()
{
    setAccessibleName(tr("Preview"));
    m_metadataLabel = new StyledTextLabel(this);
    QFont metadataFont = m_metadataLabel->font();
    metadataFont.setPixelSize(metadataPixelSize);
    m_metadataLabel->setFont(metadataFont);
    m_metadataLabel->setDefaultColor(NamedColor::SecondaryLabel);

    m_sourceURLButton = new QToolButton(this);
    m_sourceURLButton->setIcon(symbolIcon(QStringLiteral("globe")));
    m_sourceURLButton->setAutoRaise(true);
    m_sourceURLButton->setAccessibleName(tr("Open Source URL"));
    m_sourceURLButton->hide();
    connect(m_sourceURLButton, &QToolButton::clicked, this, &PreviewController::openSourceURL);

    auto* metadataRow = new QHBoxLayout;
    metadataRow->setContentsMargins(10, 4, 6, 6);
    metadataRow->addWidget(m_metadataLabel, 1);
    metadataRow->addWidget(m_sourceURLButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(metadataRow);
}

void PreviewController::addContent(QWidget* view, Kind kind)
{
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, view, 1);
    m_kind = kind;
}

void PreviewController::showHistoryContent(bool previewURL)
{
    const History& history = *m_history;
    StyledText line = historyMetadataLine(history);
    const std::optional<QUrl> source
        = history.metadata.sourceURL ? lenientURL(*history.metadata.sourceURL) : std::nullopt;
    if (source) {
        m_sourceURL = source;
        m_sourceURLButton->setToolTip(literalToolTip(source->toString()));
        m_sourceURLButton->show();
        line.append(metadataSeparator());
    }
    m_metadataLabel->setStyledText(line);

    const std::optional<QUrl> titleURL = previewURL ? lenientURL(history.title) : std::nullopt;
    if (titleURL && isWebURL(*titleURL)) {
        m_linkView = new LinkPreviewView(history.title, *titleURL, history.metadata.urlName, m_content->favicon, this);
        connect(m_linkView, &LinkPreviewView::openRequested, this, &PreviewController::openLink);
        addContent(m_linkView, Kind::Link);
    } else if (m_content->image) {
        m_imageView = new PreviewImageView(*m_content->image, this);
        addContent(m_imageView, Kind::Image);
    } else if (m_content->file) {
        m_fileView = new FilePreviewView(*m_content->file, this);
        addContent(m_fileView, Kind::File);
    } else if (m_content->text) {
        showText(history.contentType == ContentType::RTF);
    }
}

void PreviewController::showSnippetContent()
{
    m_metadataLabel->setStyledText(::metadataText(*m_snippet));
    if (m_content->text) {
        showText(m_snippet->contentType == SnippetContentType::RichText);
    }
}

void PreviewController::showText(bool richText)
{
    m_textView = new PreviewTextView(*m_content->text, this);
    if (richText) {
        QPalette palette = m_textView->palette();
        palette.setColor(QPalette::Base, readableBackground(*m_content->text, palette.color(QPalette::Base)));
        m_textView->setPalette(palette);
    }
    connect(m_textView, &PreviewTextView::linkClicked, this, &PreviewController::openLink);
    addContent(m_textView, Kind::Text);
}

void PreviewController::openLink(const QUrl& url)
{
    const QList<QUrl> ownFiles = url.isLocalFile() ? fileURLs(m_items) : QList<QUrl>();
    const PreviewLinkAction action = previewLinkAction(url, ownFiles, QGuiApplication::queryKeyboardModifiers());
    if (action == PreviewLinkAction::Ignore) {
        return;
    }
    emit closeRequested();
    if (action == PreviewLinkAction::RevealFile) {
        // After the popover has closed, so the file manager comes up in front; the popover may take this
        // controller with it, the desktop outlives both.
        asyncOnMain(QCoreApplication::instance(),
            [&desktop = m_desktop, path = url.toLocalFile()] { desktop.revealInFileManager({ path }); });
    } else {
        m_desktop.openURL(url);
    }
}

void PreviewController::openSourceURL()
{
    if (m_sourceURL && isWebURL(*m_sourceURL)) {
        m_desktop.openURL(*m_sourceURL);
    }
}
