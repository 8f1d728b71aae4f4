#include "Preview/PreviewTextView.h"

#include "Preview/PreviewContentBuilder.h"

#include <QResizeEvent>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <memory>

PreviewTextView::PreviewTextView(const QTextDocument& document, QWidget* parent)
    : QTextBrowser(parent)
{
    setDocument(document.clone(this));
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    // Insets of the text, inside its background: 10 + 5 across (the text's own padding), 12 down.
    QTextFrameFormat root = this->document()->rootFrame()->frameFormat();
    root.setLeftMargin(15);
    root.setRightMargin(15);
    root.setTopMargin(12);
    root.setBottomMargin(12);
    this->document()->rootFrame()->setFrameFormat(root);
    setAccessibleName(tr("Preview text"));
    connect(this, &QTextBrowser::anchorClicked, this, &PreviewTextView::linkClicked);
}

namespace {

constexpr int maximumTextWidth = 450;

// A copy of the document laid out at that width, so the document shown keeps its own.
std::unique_ptr<QTextDocument> laidOut(const QTextDocument& document, qreal width)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setTextWidth(width);
    return copy;
}

int horizontalInsets(const QTextDocument& document)
{
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    return int(std::ceil(root.leftMargin() + root.rightMargin()));
}

} // namespace

int PreviewTextView::heightForWidth(int width) const
{
    return int(std::ceil(laidOut(*document(), width)->size().height()));
}

QSize PreviewTextView::sizeHint() const
{
    const int insets = horizontalInsets(*document());
    const int width = int(std::ceil(laidOut(*document(), maximumTextWidth + insets)->idealWidth()));
    // idealWidth leaves out the right inset on some layouts: at least the text and both insets.
    const int shown = std::min(maximumTextWidth, width) + insets;
    return QSize(shown, heightForWidth(shown));
}

bool PreviewTextView::event(QEvent* event)
{
    // A scroll bar that came while a layout was still settling on a narrower or shorter size would stay once
    // the text needs the bar's own width to fit: the bar is offered only to a text taller than the whole view
    // (the view's own resizes, not its viewport's, which QAbstractScrollArea hands to resizeEvent). A long text,
    // never measured whole, keeps it as needed.
    if (event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const bool fits = document()->characterCount() - 1 <= previewMeasuredCharacters
            && heightForWidth(size.width()) <= size.height();
        setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    return QTextBrowser::event(event);
}

QVariant PreviewTextView::loadResource(int, const QUrl&)
{
    return {};
}
