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
