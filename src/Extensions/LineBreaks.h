#pragma once

#include <QChar>
#include <QString>

// Where a text's lines end, the same for every place that shows lines or counts them: a row's wrapped text,
// the line counts of metadata lines and editors. Pure functions; any thread.

// A character that ends a line: LF, VT, FF, CR, NEL, U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR.
bool isLineBreak(QChar character);

// The line breaks in the text, a CR followed by an LF counting as one.
qsizetype lineBreakCount(const QString& text);

// The text with each line break (a CR LF as one) replaced by `separator`.
QString withLineBreaksAs(const QString& text, QChar separator);
