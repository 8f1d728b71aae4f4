#pragma once

#include "Extensions/StyledText.h"
#include "Preview/PreviewContent.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Snippet/Snippet.h"

#include <QWidget>

#include <memory>
#include <optional>

class Desktop;
class FilePreviewView;
class LinkPreviewView;
class PreviewImageView;
class PreviewTextView;
class QHBoxLayout;
class QToolButton;
class StyledTextLabel;

// What every preview popover shows: one kind of content (formatted text, an image, a file, or a link
// without its page) above a one-line metadata label, and for a history with a source page a button that
// opens it. Links in the text open only when they are web or mail links, or the history's own files (Ctrl
// reveals a file instead); following one asks the popover to close. Made by makeHistoryPreview or
// makeSnippetPreview; its content is fixed at creation. Main thread only.
class PreviewController final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { MetadataOnly, Text, Image, File, Link };

    // `previewURL` (the main window): a history whose title is a web address is shown as its link. The
    // desktop must outlive the controller.
    PreviewController(const History& history, const QList<PasteboardItem>& items,
        std::shared_ptr<const PreviewContent> content, bool previewURL, Desktop& desktop, QWidget* parent = nullptr);
    PreviewController(const Snippet& snippet, std::shared_ptr<const PreviewContent> content, Desktop& desktop,
        QWidget* parent = nullptr);
    ~PreviewController() override;

    // The size measured where the content was made, without the views' fonts and insets.
    QSize contentSize() const { return m_content->size; }
    // What the preview needs shown whole: the content's size grown to what the view shown asks for above the
    // metadata line. A text gets the height it wraps to at that width (up to previewMaximumHeight, beyond which
    // it scrolls); a text too long to measure keeps the content's size.
    QSize sizeHint() const override;

    Kind kind() const { return m_kind; }
    const std::optional<History>& history() const { return m_history; }
    const std::optional<Snippet>& snippet() const { return m_snippet; }
    // The history's source page, when it has one that reads as a URL.
    const std::optional<QUrl>& sourceURL() const { return m_sourceURL; }
    const StyledText& metadataText() const;

    // The parts shown; null when the preview has none of that kind.
    PreviewTextView* textView() const { return m_textView; }
    PreviewImageView* imageView() const { return m_imageView; }
    FilePreviewView* fileView() const { return m_fileView; }
    LinkPreviewView* linkView() const { return m_linkView; }
    QToolButton* sourceURLButton() const { return m_sourceURLButton; }

    // What a click on a link of the text does (see the class comment); the modifiers are the ones held now.
    void openLink(const QUrl& url);
    // Opens the source page when it is a web address.
    void openSourceURL();

signals:
    // A link was followed: the popover showing the preview should close.
    void closeRequested();

private:
    void setUpViews();
    void showHistoryContent(bool previewURL);
    void showSnippetContent();
    void showText(bool richText);
    void addContent(QWidget* view, Kind kind);

    std::shared_ptr<const PreviewContent> m_content;
    Desktop& m_desktop;
    std::optional<History> m_history;
    std::optional<Snippet> m_snippet;
    QList<PasteboardItem> m_items;
    std::optional<QUrl> m_sourceURL;
    Kind m_kind = Kind::MetadataOnly;
    StyledTextLabel* m_metadataLabel = nullptr;
    QToolButton* m_sourceURLButton = nullptr;
    QHBoxLayout* m_metadataRow = nullptr;
    PreviewTextView* m_textView = nullptr;
    PreviewImageView* m_imageView = nullptr;
    FilePreviewView* m_fileView = nullptr;
    LinkPreviewView* m_linkView = nullptr;
};

// The background that keeps a rich text readable: the colour behind its first character when it has one;
// else, when its first character's colour is close to the text background (within 0.1), the inverse of that
// colour; else the text background.
QColor readableBackground(const QTextDocument& document, const QColor& textBackground);
