#pragma once

#include <QString>

// What a row of the paste stack or of the recent-histories panel shows of a history besides its icon.

// The row's text: the first 500 characters of the title, trimmed, with every run of blank lines
// collapsed into one line break. Empty for an empty title (the row then says "No Preview").
QString historyRowText(const QString& title);
inline constexpr int historyRowTextLength = 500;
