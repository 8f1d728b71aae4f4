#pragma once

#include <QString>

// The number of characters as the user perceives them (grapheme clusters): "é" written as e and a
// combining accent counts once, as does an emoji made of several code points.
qsizetype graphemeCount(const QString& text);

// The first `count` characters of the text as the user perceives them; the whole text when it has no more.
// A cut never falls inside a surrogate pair or between a letter and its combining marks. Reads only as far
// into the text as those characters reach, so a long text costs no more than a short one.
QString graphemePrefix(const QString& text, qsizetype count);
