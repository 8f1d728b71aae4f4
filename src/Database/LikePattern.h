#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// SQLite's built-in LIKE operator (without ESCAPE, case_sensitive_like off) evaluated in memory, for asking
// one pattern of many texts without a statement and getting SQLite's answers. It compares characters: a
// letter of the ASCII range matches in either case, every other character only itself; "%" stands for any
// run of characters, "_" for exactly one; the pattern and the text both end at their first NUL.
//
// Texts are compared in a prepared form (foldedLikeText), made once per text.
class LikePattern final {
public:
    // The pattern as SQLite receives it when it is bound as a parameter (its UTF-8). None when SQLite refuses
    // it (longer than SQLite's default limit for LIKE patterns: the statement fails), since only SQLite can
    // give that answer.
    static std::optional<LikePattern> make(const QString& pattern);

    // Whether `text LIKE pattern` holds, given the text's foldedLikeText.
    bool matches(QByteArrayView foldedText) const;
    // Whether `text LIKE pattern` holds for every text that starts with these characters (folded likewise,
    // cut between two characters): true only when the pattern ends in "%" and matches them.
    bool matchesEveryTextStartingWith(QByteArrayView foldedStart) const;

private:
    // Characters compared one by one, then this many "_".
    struct Piece {
        QByteArray literal;
        int anyCharacters = 0;
    };
    // The pieces between two "%".
    struct Segment {
        QList<Piece> pieces;
        qsizetype characters = 0;
    };
    struct Span {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    LikePattern() = default;
    void append(char byte);
    static std::optional<qsizetype> endOfMatchAt(const Segment& segment, QByteArrayView text, qsizetype at);
    static std::optional<Span> firstMatch(const Segment& segment, QByteArrayView text, qsizetype from);

    QList<Segment> m_segments;
    bool m_anchoredAtStart = true;
    bool m_anchoredAtEnd = true;
};

// A text in the form LikePattern compares: its bytes up to the first NUL, with ASCII letters in lower case and
// U+FFFE and U+FFFF written as U+FFFD (SQLite reads them so). None when the bytes are not well-formed UTF-8:
// SQLite reads malformed bytes its own way, so only SQLite can answer for such a text.
std::optional<QByteArray> foldedLikeText(QByteArrayView utf8);
// The same appended to `out`; false, with nothing appended, when the bytes are not well-formed UTF-8.
bool appendFoldedLikeText(QByteArray& out, QByteArrayView utf8);
