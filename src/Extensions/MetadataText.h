#pragma once

#include "Extensions/StyledText.h"

#include <QString>

// The short lines that describe an item under its title or beside it ("3 lines • 42 characters"). Pure
// functions; any thread.

// " • " (en space, bullet, en space) in the tertiary label colour: what joins the parts of a line.
StyledText metadataSeparator();

// The lines a text falls into when split at every line break (Extensions/LineBreaks: a CR LF is one break, as
// rows show it): 1 for a text without a break and for the empty text, one more for a trailing break.
qint64 lineCount(const QString& text);

// Characters as the user sees them (graphemeCount: grapheme clusters, a CR LF is one), not bytes or UTF-16 units:
// the one count of rows, previews and editors.
qint64 characterCount(const QString& text);

// "%n lines" and "%n characters" (plural forms come from the translation).
QString linesText(qint64 count);
QString charactersText(qint64 count);

// "<lines> • <characters>" of the text.
StyledText lineAndCharacterCountText(const QString& text);

// A byte count as file sizes are shown, in powers of 1000: "Zero KB", "1 byte", "999 bytes", "12 KB",
// "1.5 MB", "2.35 GB"; kilobytes without decimals, megabytes with at most one, larger units with at most two.
QString byteCountText(qint64 bytes);
