#include "Widgets/LiteralText.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

QString literalMenuText(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QString literalWindowTitle(const QString& text)
{
    // Qt shows a doubled placeholder as one literal "[*]".
    return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString literalToolTip(const QString& text)
{
    // The tooltip decides with the same test; text it would show plainly keeps its plain look (no wrapping).
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void setLiteralInformativeText(QMessageBox& box, const QString& text)
{
    box.setInformativeText(text);
    // The box makes the informative label on the first call and gives it no text format of ours.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (!text.isEmpty() && label->text() == text) {
            label->setTextFormat(Qt::PlainText);
            label->setOpenExternalLinks(false);
        }
    }
}
