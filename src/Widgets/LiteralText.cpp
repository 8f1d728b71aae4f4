#include "Widgets/LiteralText.h"

QString literalMenuText(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QString literalWindowTitle(const QString& text)
{
    // Qt shows a doubled placeholder as one literal "[*]".
    return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
