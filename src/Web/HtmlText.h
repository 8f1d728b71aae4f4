#pragma once

#include <QByteArray>
#include <QString>

// The words of HTML another program copied (a browser's or a word processor's text/html), as a title to show and
// search: its text as it reads, each block (a paragraph, heading, list item, table row, line break) on a line of its
// own, table cells apart by a tab, runs of white space as one space outside <pre>, character references decoded;
// scripts, styles, the title, comments and every tag left out. Read in one pass over its characters, so any markup
// costs time and memory growing with its length alone (the page parser, gumbo, stays bounded only when cut before the
// first formatting element, which copied text is full of); needs no GUI, any thread.
class HtmlText final {
public:
    // Only the beginning of a longer markup is read.
    static constexpr qsizetype maxInputBytes = qsizetype(16) * 1024 * 1024;

    // The text, without the white space and line breaks around it; empty when the markup holds none. The bytes are
    // read as the clipboard offers them (offeredText: UTF-8, or UTF-16 as some browsers write it).
    static QString plainText(const QByteArray& html);
};
