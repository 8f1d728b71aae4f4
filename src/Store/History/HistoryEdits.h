#pragma once

#include "Store/History/History.h"

#include <QByteArray>
#include <QString>

#include <optional>

class DatabaseWriter;
class FaviconFiles;
class Persistence;
class QTextDocument;

// The content an edit gives a history: one pasteboard item of one type.
struct EditedContent {
    QString title; // the new history's title: the edited text, whole
    QString type; // the item's pasteboard type
    QByteArray payload; // the item's bytes, whatever their size
};

// A plain-text edit: the text as the item's UTF-8 plain text.
EditedContent plainTextEdit(const QString& text);

// A rich-text edit: the document as RTF, its plain characters as the title. None when the document has no
// RTF that reads back with its text: the writer gave nothing, more than the reader accepts, or nothing of a
// text that is not empty. Such an edit must not be saved, since it would replace rich text by less.
std::optional<EditedContent> richTextEdit(const QTextDocument& document);

// Where edits are stored: the database and the folders of its asset and favicon files.
struct HistoryEditStore {
    DatabaseWriter& database;
    const Persistence& persistence;
    const FaviconFiles& favicons;
};

// Replaces `edited` by a new history (a new id) whose single pasteboard item holds `content`. The new history
// keeps the old one's createdAt, copiedAt, application and content type; its metadata is fresh (one item,
// no sizes), its textContent empty, and its hash is the one a copy of the same content gets, so a later copy
// of it is recognised. A payload above the row limit is written to an asset file first (not for an in-memory
// database); a failed write fails the save. One write transaction then deletes the old history and inserts
// the new one. On any failure the new asset file is removed and the old history keeps its rows and files;
// its asset and favicon files are removed only once the transaction has committed. Returns the new history;
// none, after logging the cause, when nothing was saved. Any thread; it blocks while it writes the
// files and the database.
std::optional<History> replaceHistoryContent(
    const HistoryEditStore& store, const History& edited, const EditedContent& content);
