#pragma once

#include <QByteArrayView>

// Splits RTF bytes into groups, control words, control symbols, hex escapes and runs of text. Never
// reads past the input, never allocates, and saturates numeric parameters instead of overflowing, so any
// byte sequence can be fed to it.
class RtfTokenizer final {
public:
    enum class Kind {
        End, // no input left
        GroupStart, // {
        GroupEnd, // }
        Word, // \letters with an optional signed parameter; one delimiting space is consumed
        Symbol, // \ and one other character (\{ \} \\ \~ \- \_ \* ...); a backslash before a line end gives
                // '\n', and a \' without two hex digits gives '\''
        HexByte, // \'hh
        Text, // bytes other than \ { } and line ends, which RTF ignores
    };

    struct Token {
        Kind kind = Kind::End;
        QByteArrayView text{}; // the letters of a word, or the bytes of a text run
        int parameter = 0;
        bool hasParameter = false;
        char symbol = 0;
        unsigned char byte = 0;
    };

    explicit RtfTokenizer(QByteArrayView input);

    Token next();

    // Passes over raw binary data (after \binN); a count beyond the input stops at its end.
    void skipBytes(qint64 count);

private:
    Token readControl();
    Token readWord();
    Token readText();

    QByteArrayView m_input;
    qsizetype m_position = 0;
};
