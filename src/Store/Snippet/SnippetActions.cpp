#include "Store/Snippet/SnippetActions.h"

#include "Core/Clock.h"
#include "Core/ErrorReporting.h"
#include "Database/Database.h"
#include "Extensions/PasteboardType.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "RichText/RtfReader.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/Snippet/AbbreviationFormatter.h"
#include "Store/UUIDText.h"

#include <QMimeData>
#include <QTextDocument>

namespace {

bool hasRichText(const Snippet& snippet)
{
    return snippet.contentType == SnippetContentType::RichText && snippet.rtfData.has_value();
}

PasteboardItemData plainTextItem(const Snippet& snippet)
{
    PasteboardItemData item;
    item.setString(QString(PasteboardType::string), snippet.content);
    item.setString(QString(PasteboardType::transient), QString());
    return item;
}

// Replaces the content in one write; nothing to write means an empty pasteboard.
bool replaceContent(Pasteboard& pasteboard, const QList<PasteboardItemData>& items)
{
    if (items.isEmpty()) {
        pasteboard.clearContents();
        return true;
    }
    return pasteboard.writeItems(items);
}

QList<SqlValue> idValues(const QList<Snippet>& snippets)
{
    QList<SqlValue> ids;
    ids.reserve(snippets.size());
    for (const Snippet& snippet : snippets) {
        ids.append(RowEncoding::uuid(snippet.id));
    }
    return ids;
}

// The rows of the given snippets, bound by id.
Request rowsOf(const QList<Snippet>& snippets)
{
    return Request(Snippet::table()).filter(Snippet::TableColumns::id.in(idValues(snippets)));
}

Snippet::Draft duplicateDraft(const Snippet& snippet, const QDateTime& now)
{
    Snippet::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = snippet.title;
    draft.content = snippet.content;
    // A copy of a rich-text snippet stays rich text: dropping the RTF would lose its formatting.
    draft.rtfData = snippet.rtfData;
    draft.contentType = snippet.contentType;
    draft.folderID = snippet.folderID;
    draft.createdAt = now;
    draft.updatedAt = now;
    draft.lastUsedAt = now;
    return draft;
}

} // namespace

PasteboardItemData transientSnippetItem(const Snippet& snippet)
{
    if (!hasRichText(snippet)) {
        return plainTextItem(snippet);
    }
    PasteboardItemData item;
    item.setData(QString(PasteboardType::rtf), *snippet.rtfData);
    item.setString(QString(PasteboardType::string), snippet.content);
    item.setString(QString(PasteboardType::transient), QString());
    return item;
}

bool writeTransientSnippets(Pasteboard& pasteboard, const QList<Snippet>& snippets)
{
    QList<PasteboardItemData> items;
    for (const Snippet& snippet : snippets) {
        items.append(transientSnippetItem(snippet));
    }
    return replaceContent(pasteboard, items);
}

bool writeSnippetsAsPlainText(Pasteboard& pasteboard, const QList<Snippet>& snippets)
{
    QList<PasteboardItemData> items;
    for (const Snippet& snippet : snippets) {
        items.append(plainTextItem(snippet));
    }
    return replaceContent(pasteboard, items);
}

QMimeData* snippetMimeData(const QList<Snippet>& snippets)
{
    QList<PasteboardItemData> items;
    QStringList ids;
    for (const Snippet& snippet : snippets) {
        PasteboardItemData item;
        if (hasRichText(snippet)) {
            item.setData(QString(PasteboardType::rtf), *snippet.rtfData);
        }
        item.setString(QString(PasteboardType::string), snippet.content);
        items.append(item);
        ids.append(UUIDText::uppercase(snippet.id));
    }
    auto* mimeData = new QMimeData;
    for (const PasteboardTypeMap::Target& target : PasteboardTypeMap::targetsForItems(items)) {
        // Qt offers UTF8_STRING by itself for text/plain.
        if (target.name != QLatin1String("UTF8_STRING")) {
            mimeData->setData(target.name, target.data);
        }
    }
    mimeData->setData(QString(PasteboardType::snippet), ids.join(QLatin1Char('\n')).toUtf8());
    return mimeData;
}

QList<QUuid> snippetIDs(const QMimeData& mimeData)
{
    QList<QUuid> ids;
    const QString text = QString::fromUtf8(mimeData.data(QString(PasteboardType::snippet)));
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (const auto id = UUIDText::parse(line.trimmed())) {
            ids.append(*id);
        }
    }
    return ids;
}

QList<SnippetSharingItem> snippetSharingItems(const QList<Snippet>& snippets)
{
    QList<SnippetSharingItem> items;
    for (const Snippet& snippet : snippets) {
        if (snippet.contentType == SnippetContentType::PlainText) {
            items.append({ snippet.content, nullptr });
            continue;
        }
        if (!snippet.rtfData) {
            continue;
        }
        if (std::shared_ptr<QTextDocument> document = RtfReader::read(*snippet.rtfData)) {
            items.append({ document->toPlainText(), std::move(document) });
        }
    }
    return items;
}

std::optional<QUuid> duplicateSnippets(Database& db, const QList<Snippet>& snippets)
{
    if (snippets.isEmpty()) {
        return std::nullopt;
    }
    const QDateTime now = Clock::now();
    QList<Snippet::Draft> drafts;
    for (const Snippet& snippet : snippets) {
        drafts.append(duplicateDraft(snippet, now));
    }
    if (!withErrorReporting([&] { insertDrafts(db, drafts); })) {
        return std::nullopt;
    }
    return drafts.first().id;
}

bool moveSnippets(Database& db, const QList<Snippet>& snippets, const QUuid& folderID)
{
    return withErrorReporting([&] {
        db.run(rowsOf(snippets).updateStatement({ Snippet::TableColumns::folderID.set(RowEncoding::uuid(folderID)) }));
    });
}

bool moveSnippetsByID(Database& db, const QList<QUuid>& snippetIDs, const std::optional<QUuid>& folderID)
{
    QList<SqlValue> ids;
    for (const QUuid& id : snippetIDs) {
        ids.append(RowEncoding::uuid(id));
    }
    return withErrorReporting([&] {
        db.run(Request(Snippet::table())
                   .filter(Snippet::TableColumns::id.in(ids))
                   .updateStatement({ Snippet::TableColumns::folderID.set(RowEncoding::uuid(folderID)) }));
    });
}

bool saveSnippetEdits(Database& db, const QUuid& snippetID, const SnippetEdits& edits)
{
    using C = Snippet::TableColumns;
    return withErrorReporting([&] {
        QList<Assignment> assignments{ C::title.set(SqlValue(edits.title)),
            C::abbreviation.set(SqlValue(AbbreviationFormatter::storedForm(edits.abbreviation))),
            C::content.set(SqlValue(edits.content)), C::updatedAt.set(RowEncoding::date(Clock::now())) };
        if (edits.rtfData) {
            assignments.append(C::rtfData.set(SqlValue(*edits.rtfData)));
        }
        db.run(Request(Snippet::table()).filter(C::id == RowEncoding::uuid(snippetID)).updateStatement(assignments));
    });
}

bool deleteSnippets(Database& db, const QList<Snippet>& snippets)
{
    return withErrorReporting([&] { db.run(rowsOf(snippets).deleteStatement()); });
}

bool markSnippetsUsed(Database& db, const QList<Snippet>& snippets)
{
    using C = Snippet::TableColumns;
    return withErrorReporting([&] {
        db.run(rowsOf(snippets).updateStatement(
            { C::lastUsedAt.set(RowEncoding::date(Clock::now())), C::usage.incremented() }));
    });
}
