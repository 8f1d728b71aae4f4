#pragma once

#include <QString>
#include <QTextDocument>

// What a user sees of text Qt may read as markup, for tests that text from copies, snippets, folders, files and
// applications is shown as written.
namespace LiteralTextChecks {

// A title that markup would change: a live link, bold text and a mnemonic mark.
inline const QString markupTitle = QStringLiteral("<a href=\"https://example.invalid/\">Signature</a> & <b>Bold</b>");

// A menu item's or a button's text as shown: a lone "&" marks the next character and is not drawn, "&&" is one
// "&".
inline QString shownInMenu(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// A tooltip or a label of automatic format as shown: Qt renders text that looks like markup.
inline QString shownAsAutoText(const QString& text)
{
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

} // namespace LiteralTextChecks
