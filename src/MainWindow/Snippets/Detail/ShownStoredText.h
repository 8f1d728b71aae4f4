#pragma once

#include <QList>
#include <QString>

// A stored text as a QTextDocument holds it once filled, followed through the user's edits back to the stored
// text. The document does not keep every character: CR LF, a lone CR, LF, U+2029 and the frame markers all
// become one paragraph separator, and its plain text turns a non-breaking space into a space and a line
// separator into LF. Taking the document's text as the new stored text would rewrite characters the user never
// touched; here each character the document shows remembers the stored characters it stands for, and only the
// characters the user typed are taken from the document. Deleted characters are remembered where they were, so
// that an undo, or typing the same characters again in their place, gives them back as stored: a lone CR
// deleted and restored is a CR again, and a text edited back to what was shown is the stored text.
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
    // it was; typed paragraph and line separators become LF. The stored text itself while the document shows
    // what it showed at first. When the stored text did not match what was shown (a rich document, whose text
    // came from its RTF), an edit takes the whole text from the document.
    QString text() const;

private:
    // One character the document shows or showed: the stored characters it stands for (none, length 0, for a
    // character the user typed), and the edit that deleted it (0 while the document shows it).
    struct Character {
        QChar shown;
        qsizetype start = 0;
        qsizetype length = 0;
        qint64 deletedBy = 0;

        bool isShown() const { return deletedBy == 0; }
    };

    void reset();
    // The index in m_characters just after the shown character before `shownPosition` (0 for the first).
    qsizetype gapBefore(qsizetype shownPosition) const;
    // Shows `inserted` at `gapStart`: deleted characters of the gap up to `gapEnd` that read the same come back,
    // else they are typed characters.
    void insertAt(qsizetype gapStart, qsizetype gapEnd, QStringView inserted);

    QString m_stored;
    QString m_firstShown;
    QString m_shown;
    QList<Character> m_firstCharacters;
    QList<Character> m_characters;
    qint64 m_edits = 0;
};
