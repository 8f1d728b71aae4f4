#pragma once

#include <QString>

// The number of characters as the user perceives them (grapheme clusters): "é" written as e and a
// combining accent counts once, as does an emoji made of several code points.
qsizetype graphemeCount(const QString& text);
