#pragma once

#include "Extensions/FileItem.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <memory>
#include <optional>

class QTextDocument;

// Rich-text helpers on QTextDocument.

// The solid background colour of the document's first character; none for an empty document or when
// that character has no background, or one that is not a plain colour (a gradient or texture).
std::optional<QColor> leadingBackgroundColor(const QTextDocument& document);

// The same for the first character's foreground (text) colour.
std::optional<QColor> leadingForegroundColor(const QTextDocument& document);

// A bulleted list of files: one paragraph per item, "•", a tab, then the path as plain text in `font`.
// The tab stop, the default tab distance and the indent of wrapped lines are all `indent`, so a long
// path wraps under its own start; `paragraphSpacing` separates the items. An item with a URL links
// exactly its path text. The last paragraph has no trailing line break; an empty list gives an empty
// document. Any thread; the document belongs to the calling thread until moved.
std::unique_ptr<QTextDocument> fileList(
    const QList<FileItem>& items, const QFont& font, qreal indent, qreal paragraphSpacing);
