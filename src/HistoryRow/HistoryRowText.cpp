/*
 * Turns a history's title, or a snippet's content, into the words a list row shows and a screen
 * reader reads. historyRowText does the cutting and line-break collapsing; the accessible text and
 * the snippet text build on it, the snippet one falling back from content to title to a
 * placeholder.
 */
#include "HistoryRow/HistoryRowText.h"

#include "Store/History/History.h"
#include "Store/History/HistoryMetadataText.h"
#include "Store/History/HistoryTypeDescription.h"

#include <QCoreApplication>
#include <QRegularExpression>

QString historyRowText(const QString& title, qsizetype limit)
{
    // Built once; matches two or more line breaks in a row, each optionally after a carriage
    // return, so "a\r\n\r\n\nb" becomes "a\nb".
    static const QRegularExpression blankLines(QStringLiteral("(\\r?\\n){2,}"));
    // The cut comes before the trim, so leading spaces count against the limit: with limit 5, "
    // abcdef" is cut to "   ab" and trimmed to "ab".
    QString text = title.left(limit).trimmed();
    text.replace(blankLines, QStringLiteral("\n"));
    return text;
}

QString noPreviewText()
{
    return QCoreApplication::translate("HistoryRowText", "No Preview");
}

QString historyRowAccessibleText(const History& history)
{
    const QString text = historyRowText(history.title);
    if (history.contentType != ContentType::Image) {
        return showsNoPreview(history.title) ? noPreviewText() : text;
    }
    QStringList parts;
    if (!text.isEmpty()) {
        parts.append(text);
    }
    parts.append(typeDescription(history));
    if (const std::optional<StyledText> size = metadataText(history)) {
        parts.append(size->plainText());
    }
    return parts.join(QStringLiteral(", "));
}

SnippetRowText snippetRowText(const QString& title, const QString& content, qsizetype limit)
{
    SnippetRowText shown{ historyRowText(content, limit) };
    if (shown.text.isEmpty()) {
        // The title fallback uses the default 500-character limit, not `limit`.
        shown.text = historyRowText(title);
    }
    if (shown.text.isEmpty()) {
        shown = { QCoreApplication::translate("HistoryRowText", "Empty Content"), true };
    }
    return shown;
}
