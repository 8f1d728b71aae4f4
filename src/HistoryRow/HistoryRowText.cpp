#include "HistoryRow/HistoryRowText.h"

#include <QCoreApplication>
#include <QRegularExpression>

QString historyRowText(const QString& title, qsizetype limit)
{
    static const QRegularExpression blankLines(QStringLiteral("(\\r?\\n){2,}"));
    QString text = title.left(limit).trimmed();
    text.replace(blankLines, QStringLiteral("\n"));
    return text;
}

QString noPreviewText()
{
    return QCoreApplication::translate("HistoryRowText", "No Preview");
}

SnippetRowText snippetRowText(const QString& title, const QString& content, qsizetype limit)
{
    SnippetRowText shown{ historyRowText(content, limit) };
    if (shown.text.isEmpty()) {
        shown.text = historyRowText(title);
    }
    if (shown.text.isEmpty()) {
        shown = { QCoreApplication::translate("HistoryRowText", "Empty Content"), true };
    }
    return shown;
}
