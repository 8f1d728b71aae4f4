/*
 * Text view whose clipboard and drag-and-drop traffic carries only RTF and plain text.
 * canInsertFromMimeData and insertFromMimeData use rtfOf to pick out RTF and RtfReader to read it,
 * falling back to the source's plain text. createMimeDataFromSelection offers the selection's
 * plain text plus RTF written from a scratch document. Shortcuts that work while the view has
 * focus switch bold, italic and underline through mergeFormat.
 */
#include "MainWindow/RichTextEditor/RichTextView.h"

#include "RichText/RtfReader.h"
#include "RichText/RtfWriter.h"

#include <QAction>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

// The MIME types other programs offer RTF under (and the one this view offers it under first).
const QStringList& rtfMimeTypes()
{
    static const QStringList types{ QStringLiteral("text/rtf"), QStringLiteral("application/rtf") };
    return types;
}

std::optional<QByteArray> rtfOf(const QMimeData& source)
{
    // Types are tried in list order, so text/rtf wins over application/rtf when a source offers
    // both.
    for (const QString& type : rtfMimeTypes()) {
        if (source.hasFormat(type)) {
            QByteArray bytes = source.data(type);
            // Some programs end the RTF they offer with a NUL byte.
            if (bytes.endsWith('\0')) {
                bytes.chop(1);
            }
            return bytes;
        }
    }
    return std::nullopt;
}

} // namespace

RichTextView::RichTextView(QWidget* parent)
    : InsetTextView<QTextEdit>({ .horizontal = 5, .vertical = 10, .padding = 3 }, parent)
{
    setAcceptRichText(true);
    addShortcut(Qt::CTRL | Qt::Key_B, &RichTextView::toggleBold);
    addShortcut(Qt::CTRL | Qt::Key_I, &RichTextView::toggleItalic);
    addShortcut(Qt::CTRL | Qt::Key_U, &RichTextView::toggleUnderline);
}

void RichTextView::addShortcut(QKeyCombination keys, void (RichTextView::*toggle)())
{
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(keys));
    // Fires only while this view has focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, toggle);
    addAction(action);
}

void RichTextView::toggleBold()
{
    QTextCharFormat format;
    // Any weight above Normal counts as bold. For example, DemiBold at the cursor switches to
    // Normal, and Normal switches to Bold.
    format.setFontWeight(textCursor().charFormat().fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    mergeFormat(format);
}

void RichTextView::toggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!textCursor().charFormat().fontItalic());
    mergeFormat(format);
}

void RichTextView::toggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!textCursor().charFormat().fontUnderline());
    mergeFormat(format);
}

void RichTextView::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    // Applies to the selected characters. mergeCurrentCharFormat then applies it to the text typed
    // next as well.
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

bool RichTextView::canInsertFromMimeData(const QMimeData* source) const
{
    // A source that offers neither plain text nor RTF, for example HTML alone, is refused.
    return source && (source->hasText() || rtfOf(*source));
}

void RichTextView::insertFromMimeData(const QMimeData* source)
{
    if (!source) {
        return;
    }
    if (const auto rtf = rtfOf(*source)) {
        // RTF that RtfReader cannot read falls through to the same source's plain text.
        if (const auto document = RtfReader::read(*rtf)) {
            textCursor().insertFragment(QTextDocumentFragment(document.get()));
            ensureCursorVisible();
            return;
        }
    }
    if (source->hasText()) {
        textCursor().insertText(source->text());
        ensureCursorVisible();
    }
}

QMimeData* RichTextView::createMimeDataFromSelection() const
{
    const QTextDocumentFragment selection = textCursor().selection();
    auto* mime = new QMimeData;
    mime->setText(selection.toPlainText());
    // A scratch document holds only the selection, so the RTF covers just that. It gets the view's
    // default font so that unformatted text keeps it.
    QTextDocument document;
    document.setDefaultFont(this->document()->defaultFont());
    QTextCursor(&document).insertFragment(selection);
    mime->setData(rtfMimeTypes().first(), RtfWriter::write(document));
    return mime;
}
