#pragma once

#include <QList>
#include <QString>

#include <optional>

// A stored text as a QTextDocument holds it once filled, followed through the user's edits back to the stored
// text. The document does not keep every character: CR LF, a lone CR, LF, U+2029 and the frame markers all
// become one paragraph separator, and its plain text turns a non-breaking space into a space and a line
// separator into LF. Taking the document's text as the new stored text would rewrite characters the user never
// touched; here each character the document shows remembers the stored characters it stands for, and only the
// characters the user typed are taken from the document. Deleted characters are remembered where they were, so
// that an undo or a redo gives them back as stored: a lone CR deleted and restored is a CR again. What the user
// types is taken as typed, even where it reads as a character deleted there before; but a text edited back to
// what was shown is the stored text.
class ShownStoredText {
public:
    // Where an edit of the document came from: the user's typing (a paste, a drop), or the document's undo or
    // redo, which puts back characters an earlier edit took away: an undo what typing or a redo deleted, a redo
    // what an undo deleted.
    enum class Edit { Typed, Undo, Redo };

    // `stored`: the text as stored; `shown`: the document's raw text (QTextDocument::toRawText()) right after it
    // was filled with `stored`.
    ShownStoredText(QString stored, QString shown);

    const QString& stored() const { return m_stored; }

    // Where an edit replaced characters, as the document tells it (QTextDocument::contentsChange).
    struct Span {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype added = 0;

        // Whether it can be the edit that turned `before` into `after`.
        bool fits(const QString& before, const QString& after) const;
    };

    // Follows one edit of the document: `edited` is its raw text now. Each edit the user makes is one span of
    // the text replaced by another: `span` when the document told it, else found by comparing with the text
    // before (which cannot tell which of several alike characters were kept).
    void follow(const QString& edited, Edit edit = Edit::Typed, std::optional<Span> span = std::nullopt);

    // The stored text with the edits followed so far: every stored character the user did not edit keeps its
    // characters and its place among the others; typed paragraph and line separators become LF. A LF the user
    // typed never comes right after a lone CR, which would read back as one line end where the document shows
    // two: in a run of line ends it goes before the lone CRs, also in later writes. Stored line ends stay as they
    // were even where an edit brings a lone CR and a LF together (the user deleted what stood between them): they
    // then read back as the one CR LF they have become. The stored text itself while the document shows what it
    // showed at first. When the stored text did not match what was shown (a rich document, whose text came from
    // its RTF), an edit takes the whole text from the document.
    QString text() const;

    // text() was written: it is the stored text from now on, and what the document shows now is what it showed
    // at first. The characters deleted before stay known, so that an undo reaching back past the write still
    // gives them back as they were stored.
    void saved();

private:
    // One character the document shows or showed: the characters of m_kept it stands for (none, length 0, for
    // a character the user typed and that was not written yet), whether the user typed it here, and the edit that
    // deleted it (0 while the document shows it).
    struct Character {
        QChar shown;
        qsizetype start = 0;
        qsizetype length = 0;
        bool typed = false;
        qint64 deletedBy = 0;
        Edit deletedIn = Edit::Typed;

        bool isShown() const { return deletedBy == 0; }
    };

    // The index in m_characters just after the shown character before `shownPosition` (0 for the first).
    qsizetype gapBefore(qsizetype shownPosition) const;
    // Shows `inserted` at `gapStart`: for an undo or redo, deleted characters of the gap up to `gapEnd` that read
    // the same come back; else they are typed characters.
    void insertAt(qsizetype gapStart, qsizetype gapEnd, QStringView inserted, Edit edit);

    QString m_stored;
    // The stored characters every character stands for: the stored text, then what was typed before each write.
    QString m_kept;
    QString m_firstShown;
    QString m_shown;
    QList<Character> m_characters;
    qint64 m_edits = 0;
};
