#include "Store/History/HistoryEdits.h"

#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "RichText/RtfReader.h"
#include "RichText/RtfWriter.h"
#include "Store/History/DeletedHistoryFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/ContentHash.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"

#include <QTextDocument>

namespace {

History::Draft newHistoryDraft(const History& edited, const EditedContent& content, const QString& hash)
{
    History::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = content.title;
    draft.textContent = QString();
    draft.createdAt = edited.createdAt;
    draft.copiedAt = edited.copiedAt;
    draft.appID = edited.appID;
    draft.hash = hash;
    draft.contentType = edited.contentType;
    draft.metadata = HistoryMetadata();
    return draft;
}

} // namespace

EditedContent plainTextEdit(const QString& text)
{
    return { text, QString(PasteboardType::string), text.toUtf8() };
}

std::optional<EditedContent> richTextEdit(const QTextDocument& document)
{
    const QString text = document.toPlainText();
    const QByteArray rtf = RtfWriter::write(document);
    const std::optional<QString> readBack = RtfReader::plainText(rtf);
    if (!readBack || (readBack->isEmpty() && !text.isEmpty())) {
        qCWarning(lcPersistence) << "The edited rich text has no RTF form that reads back:" << rtf.size() << "bytes";
        return std::nullopt;
    }
    return EditedContent{ text, QString(PasteboardType::rtf), rtf };
}

std::optional<History> replaceHistoryContent(
    const HistoryEditStore& store, const History& edited, const EditedContent& content)
{
    PasteboardItemData item;
    item.setData(content.type, content.payload);
    History::Draft history = newHistoryDraft(edited, content, contentHash({ item }));
    QList<PasteboardItem::Draft> items;
    try {
        const bool inMemory = store.database.path().isEmpty();
        items = makePasteboardItemDrafts(item, 0, *history.id, inMemory, store.persistence);
    } catch (const AssetWriteError& error) {
        qCWarning(lcPersistence) << "The edit was not saved:" << error.what();
        return std::nullopt;
    }
    const auto deleted = withErrorReporting([&] {
        return store.database.write([&](Database& db) {
            DeletedHistoryFiles files = deleteHistories(db, { edited });
            insertDrafts(db, QList<History::Draft>{ history });
            insertDrafts(db, items);
            return files;
        });
    });
    if (!deleted) {
        removeAssetFiles(items, store.persistence);
        return std::nullopt;
    }
    deleted->remove(store.persistence, store.favicons);
    History saved;
    saved.id = *history.id;
    static_cast<HistoryFields&>(saved) = history;
    return saved;
}
