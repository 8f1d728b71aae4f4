#pragma once

#include <QString>

struct History;

// The text a row of a list shows of a history's title.

// The row's text: the first `limit` characters of the title (500; a snippet's row shows 200 of its text),
// trimmed, with every run of blank lines collapsed into one line break. A title of only spaces and line breaks
// gives an empty text, shown as an empty label.
inline constexpr int historyRowTextLength = 500;
QString historyRowText(const QString& title, qsizetype limit = historyRowTextLength);

// Only an empty title makes a row say "No Preview" (noPreviewText) in its placeholder style.
inline bool showsNoPreview(const QString& title)
{
    return title.isEmpty();
}
QString noPreviewText();

// What a screen reader reads for a history's row, as the row shows it: its text, or "No Preview" where the row
// says so. An image's row shows the picture in place of words, so it is read by what it is: its kind and pixel
// size ("PNG image, 640 × 480"), after its text when it has one.
QString historyRowAccessibleText(const History& history);

// What a snippet's row shows: the start of its text (`limit` characters, as historyRowText). A snippet without
// text would be a blank row: its title stands in, and one without either shows "Empty Content" in the
// placeholder style (`isPlaceholder`), as its preview says.
struct SnippetRowText {
    QString text;
    bool isPlaceholder = false;
};
SnippetRowText snippetRowText(const QString& title, const QString& content, qsizetype limit);
