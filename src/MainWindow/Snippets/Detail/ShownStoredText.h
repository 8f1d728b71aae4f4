#pragma once

#include <QList>
#include <QString>

// A stored text as a QTextDocument holds it once filled, followed through the user's edits back to the stored
// text. The document does not keep every character: CR LF, a lone CR, LF, U+2029 and the frame markers all
// become one paragraph separator, and its plain text turns a non-breaking space into a space and a line
// separator into LF. Taking the document's text as the new stored text would rewrite characters the user never
// touched; here each character the document shows remembers the stored characters it stands for, and only the
// characters the user typed are taken from the document.
class ShownStoredText {
public:
    // `stored`: the text as stored; `shown`: the document's raw text (QTextDocument::toRawText()) right after it
    // was filled with `stored`.
    ShownStoredText(QString stored, QString shown);

    const QString& stored() const { return m_stored; }

    // Follows one edit of the document: `edited` is its raw text now. Each edit the user makes is one span of
    // the text replaced by another; it is found by comparing with the text before.
    void follow(const QString& edited);

    // The stored text with the edits followed so far: every stored character the user did not edit is kept as
    // it was; typed paragraph and line separators become LF. The stored text itself while nothing was edited.
    // When the stored text did not match what was shown (a rich document, whose text came from its RTF), an
    // edit takes the whole text from the document.
    QString text() const;

private:
    // The stored characters a shown character stands for; none (length 0) for a character the user typed.
    struct Origin {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    QString m_stored;
    QString m_shown;
    QList<Origin> m_origins;
    bool m_edited = false;
};
