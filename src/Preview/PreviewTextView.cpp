#include "Preview/PreviewTextView.h"

#include <QTextDocument>
#include <QTextFrame>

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

QVariant PreviewTextView::loadResource(int, const QUrl&)
{
    return {};
}
