#pragma once

#include <QString>
#include <QStringList>

// The terms of a search field: the text split at plain spaces (U+0020 only; tabs and line breaks stay
// inside a term), empty pieces and exact repeats dropped. Callers join one condition per term with AND,
// so the order of the list carries no meaning.
QStringList searchTokens(const QString& text);
