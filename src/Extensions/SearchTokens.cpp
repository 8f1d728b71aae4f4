#include "Extensions/SearchTokens.h"

QStringList searchTokens(const QString& text)
{
    QStringList tokens = text.split(QChar(u' '), Qt::SkipEmptyParts);
    tokens.removeDuplicates();
    return tokens;
}
