#pragma once

#include "Store/Snippet/Snippet.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class Database;
class Pasteboard;
class PasteboardItemData;
class QMimeData;
class QTextDocument;

// What the snippet lists, the paste list and text expansion do with chosen snippets: the pasteboard, drag
// and share data they make and the database writes. Selecting a snippet in the main window is in Actions/.
// The snippets are taken as the caller holds them, in the caller's order; only their id, title, content,
// rtfData, contentType and folderID are read. Main thread only.

// The pasteboard item of one snippet: for rich text its RTF (when it has one) and then its plain text, for
// plain text the text alone; then the empty transient marker, so the pasteboard monitor does not record it.
PasteboardItemData transientSnippetItem(const Snippet& snippet);

// Replaces the pasteboard's content, in one write, with one item per snippet (see transientSnippetItem);
// an empty list clears it. Returns false when the pasteboard refused the write.
bool writeTransientSnippets(Pasteboard& pasteboard, const QList<Snippet>& snippets);

// The same with every snippet's plain text only, rich-text snippets included.
bool writeSnippetsAsPlainText(Pasteboard& pasteboard, const QList<Snippet>& snippets);

// What dragging the snippets offers: "com.quorvane.Snippet" with every snippet's id in upper case, one per
// line, for drops on the sidebar; the text (and RTF) of the first snippet that has it, for other programs.
// The caller owns the result (a QDrag takes it over).
QMimeData* snippetMimeData(const QList<Snippet>& snippets);

// The snippet ids a drop carries under "com.quorvane.Snippet", in order; lines that are no id are passed over.
QList<QUuid> snippetIDs(const QMimeData& mimeData);

// One object for the share menu: a plain-text snippet's text, or a rich-text snippet's document together with
// its plain text.
struct SnippetSharingItem {
    QString text;
    std::shared_ptr<QTextDocument> document; // rich text only
};

// One item per plain-text snippet, and one per rich-text snippet whose RTF can be read; rich-text snippets
// without readable RTF give nothing.
QList<SnippetSharingItem> snippetSharingItems(const QList<Snippet>& snippets);

// The database writes run inside the caller's write transaction. A failing statement changes nothing, is
// reported through withErrorReporting and leaves the transaction usable; the caller learns of it from the
// result.

// Inserts one copy of each snippet, with a new id, the same title, text, rich text and folder, no abbreviation,
// no usage and the current time in all three dates. Returns the id of the copy of the first snippet; none for
// an empty list or when the insert failed.
std::optional<QUuid> duplicateSnippets(Database& db, const QList<Snippet>& snippets);

// Puts the snippets into the folder; nothing else of them changes. Returns false when the statement failed.
bool moveSnippets(Database& db, const QList<Snippet>& snippets, const QUuid& folderID);

// The same for snippets named by id (a drop), into a folder or, with none, out of their folders. Ids that
// name no snippet change nothing. Returns false when the statement failed (a folder deleted meanwhile).
bool moveSnippetsByID(Database& db, const QList<QUuid>& snippetIDs, const std::optional<QUuid>& folderID);

// What the snippet editor changes of a snippet. A rich-text snippet's RTF is written with its plain text, so
// the two never disagree; a plain-text snippet has none.
struct SnippetEdits {
    QString title;
    QString abbreviation;
    QString content;
    std::optional<QByteArray> rtfData;
};

// Writes the edited columns (title, abbreviation, content, and rtfData when given) and updatedAt = now; the
// other columns keep what the store holds. Returns false when the abbreviation breaks the rule (nothing is
// written) or the statement failed.
bool saveSnippetEdits(Database& db, const QUuid& snippetID, const SnippetEdits& edits);

// Deletes the snippets' rows. Returns false when the statement failed.
bool deleteSnippets(Database& db, const QList<Snippet>& snippets);

// Records one paste of each snippet: usage rises by 1 (from the stored value) and lastUsedAt becomes now.
// Returns false when the statement failed.
bool markSnippetsUsed(Database& db, const QList<Snippet>& snippets);
