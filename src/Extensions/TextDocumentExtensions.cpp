#include "Extensions/TextDocumentExtensions.h"

#include "Extensions/LineBreaks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The format of the document's first character. An empty first paragraph has only its line break,
// whose format is the paragraph's own character format.
QTextCharFormat leadingFormat(const QTextDocument& document)
{
    const QTextBlock first = document.begin();
    if (first.length() > 1) {
        return first.begin().fragment().charFormat();
    }
    return first.charFormat();
}

std::optional<QColor> leadingBrushColor(const QTextDocument& document, QTextFormat::Property property)
{
    if (document.isEmpty()) {
        return std::nullopt;
    }
    const QTextCharFormat format = leadingFormat(document);
    if (!format.hasProperty(property)) {
        return std::nullopt;
    }
    const QBrush brush = format.brushProperty(property);
    return brush.style() == Qt::SolidPattern ? std::optional(brush.color()) : std::nullopt;
}

QString withoutTrailingLineBreaks(QString text)
{
    while (!text.isEmpty() && isLineBreak(text.back())) {
        text.chop(1);
    }
    return text;
}

QTextBlockFormat fileListParagraph(qreal indent, qreal paragraphSpacing)
{
    QTextBlockFormat paragraph;
    paragraph.setTabPositions({ QTextOption::Tab(indent, QTextOption::LeftTab) });
    // A hanging indent: wrapped lines start where the path starts, after the bullet and the tab.
    paragraph.setLeftMargin(indent);
    paragraph.setTextIndent(-indent);
    paragraph.setBottomMargin(paragraphSpacing);
    return paragraph;
}

} // namespace

std::optional<QColor> leadingBackgroundColor(const QTextDocument& document)
{
    return leadingBrushColor(document, QTextFormat::BackgroundBrush);
}

std::optional<QColor> leadingForegroundColor(const QTextDocument& document)
{
    return leadingBrushColor(document, QTextFormat::ForegroundBrush);
}

std::unique_ptr<QTextDocument> fileList(
    const QList<FileItem>& items, const QFont& font, qreal indent, qreal paragraphSpacing)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(indent);
    document->setDefaultTextOption(option);

    const QTextBlockFormat paragraph = fileListParagraph(indent, paragraphSpacing);
    QTextCharFormat text;
    text.setFont(font);
    QTextCursor cursor(document.get());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == 0) {
            cursor.setBlockFormat(paragraph);
            cursor.setBlockCharFormat(text);
        } else {
            cursor.insertBlock(paragraph, text);
        }
        cursor.insertText(QStringLiteral("•\t"), text);
        const FileItem& item = items.at(i);
        QTextCharFormat pathFormat = text;
        if (item.url) {
            pathFormat.setAnchor(true);
            pathFormat.setAnchorHref(item.url->toString(QUrl::FullyEncoded));
        }
        cursor.insertText(i + 1 == items.size() ? withoutTrailingLineBreaks(item.path) : item.path, pathFormat);
    }
    return document;
}
