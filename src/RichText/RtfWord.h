#pragma once

#include <QByteArrayView>

// A control word the RTF reader acts on. Some words carry their own value (\qc its alignment, \tab its
// character, \mac its code page); for the others the word's parameter decides.
struct RtfWord {
    enum class Keyword {
        // document and tables
        CodePage, // \ansi \mac \pc \pca with the page as value, \ansicpgN with it as parameter
        DefaultFont,
        FontTable,
        ColorTable,
        Font,
        FontCharset,
        FontCodePage,
        Red,
        Green,
        Blue,
        // characters
        Bold,
        Italic,
        Underline,
        UnderlineNone,
        Strike,
        FontSize,
        Foreground,
        Background,
        Hidden,
        Plain,
        Unicode,
        UnicodeSkip,
        Binary,
        Character, // the character is the value
        // paragraphs
        ParagraphDefault,
        Align, // the alignment is the value
        ParagraphEnd,
        // fields and groups that are not running text
        Field,
        FieldInstruction,
        FieldResult,
        SkipDestination,
    };

    Keyword keyword;
    int value = 0; // 0: none of its own

    // The word for the letters of a control word; null for words the reader ignores.
    static const RtfWord* find(QByteArrayView letters);
};
