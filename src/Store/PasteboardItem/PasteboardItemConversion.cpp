#include "Store/PasteboardItem/PasteboardItemConversion.h"

#include "Extensions/LenientURL.h"
#include "Extensions/PasteboardType.h"
#include "RichText/RtfReader.h"
#include "Store/PasteboardItem/FileBookmark.h"
#include "Store/Persistence.h"
#include "Store/UUIDText.h"

#include <QMap>

namespace {

bool isImageType(const QString& type)
{
    return PasteboardType::imageTypes().contains(type);
}

const QString& fileURLType()
{
    static const QString type(PasteboardType::fileURL);
    return type;
}

std::optional<QByteArray> fileBookmarkOf(const PasteboardItemData& item)
{
    const auto text = item.string(fileURLType());
    if (!text) {
        return std::nullopt;
    }
    const auto url = lenientURL(*text);
    return url ? FileBookmark::make(*url) : std::nullopt;
}

std::optional<QUrl> resolvedFileURL(const PasteboardItem& row)
{
    if (row.type != fileURLType() || !row.bookmarkData) {
        return std::nullopt;
    }
    return FileBookmark::resolve(*row.bookmarkData);
}

} // namespace

AssetWriteError::AssetWriteError(QString reason)
    : std::runtime_error(QStringLiteral("Cannot keep a large payload as an asset file: %1").arg(reason).toStdString())
    , m_reason(std::move(reason))
{
}

QList<PasteboardItem::Draft> makePasteboardItemDrafts(const PasteboardItemData& item, qint64 group,
    const QUuid& historyID, bool isInMemory, const Persistence& persistence)
{
    QList<PasteboardItem::Draft> drafts;
    const QStringList types = item.types();
    for (qsizetype position = 0; position < types.size(); ++position) {
        const QString& type = types[position];
        if (PasteboardType::contentHashSkippedTypes().contains(type)) {
            continue;
        }
        PasteboardItem::Draft draft;
        draft.id = QUuid::createUuid();
        draft.historyID = historyID;
        draft.type = type;
        if (type == fileURLType()) {
            draft.bookmarkData = fileBookmarkOf(item);
        }
        const auto payload = item.data(type);
        if (!isInMemory && payload && payload->size() > maximumPayloadInRow) {
            const QString name = UUIDText::uppercase(QUuid::createUuid());
            QString failure;
            if (!persistence.saveAsset(*payload, name, &failure)) {
                removeAssetFiles(drafts, persistence);
                throw AssetWriteError(failure);
            }
            draft.data = name.toUtf8();
            draft.savedInFileSystem = true;
        } else {
            draft.data = payload;
        }
        draft.index = position;
        draft.group = group;
        drafts.append(draft);
    }
    return drafts;
}

void removeAssetFiles(const QList<PasteboardItem::Draft>& drafts, const Persistence& persistence)
{
    QStringList written;
    for (const auto& draft : drafts) {
        if (draft.savedInFileSystem && draft.data) {
            if (auto name = PasteboardItem::assetName(*draft.data)) {
                written.append(std::move(*name));
            }
        }
    }
    persistence.deleteAssets(written);
}

std::optional<QByteArray> storedPayload(const PasteboardItem& row, const Persistence& persistence)
{
    if (row.savedInFileSystem && row.data) {
        if (const auto name = PasteboardItem::assetName(*row.data)) {
            return persistence.readAsset(*name);
        }
    }
    return row.data;
}

namespace {

// An X11 clipboard, unlike the pasteboard of the system the stored types come from, converts nothing: rich text
// written back with RTF alone (what the rich-text editor saves) would reach no program that pastes plain text.
void addPlainTextOfRTF(PasteboardItemData& item)
{
    const QString text(PasteboardType::string);
    if (item.hasType(text)) {
        return;
    }
    if (const std::optional<QByteArray> rtf = item.data(QString(PasteboardType::rtf))) {
        if (const std::optional<QString> plainText = RtfReader::plainText(*rtf)) {
            item.setString(text, *plainText);
        }
    }
}

} // namespace

PasteboardWriteBack makePasteboardItems(bool transient, const std::optional<QString>& source,
    const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    QMap<qint64, QList<PasteboardItem>> groups; // ascending group numbers, rows kept in given order
    for (const PasteboardItem& row : rows) {
        groups[row.group].append(row);
    }
    PasteboardWriteBack result;
    for (const QList<PasteboardItem>& groupRows : std::as_const(groups)) {
        PasteboardItemData item;
        std::optional<QUrl> startedURL;
        for (const PasteboardItem& row : groupRows) {
            const auto payload = storedPayload(row, persistence);
            if (!payload) {
                continue;
            }
            if (const auto url = resolvedFileURL(row)) {
                startedURL = url;
            }
            // A file URL is written back as recorded, whether or not the file still resolves.
            item.setData(row.type, *payload);
        }
        addPlainTextOfRTF(item);
        result.items.append(item);
        if (startedURL) {
            result.fileURLs.append(*startedURL);
        }
    }
    if (!result.items.isEmpty()) {
        if (transient) {
            result.items.first().setString(QString(PasteboardType::transient), QString());
        }
        if (source) {
            result.items.first().setString(QString(PasteboardType::source), *source);
        }
    }
    return result;
}

std::optional<QUrl> firstFileURL(const QList<PasteboardItem>& rows)
{
    for (const PasteboardItem& row : rows) {
        if (auto url = resolvedFileURL(row)) {
            return url;
        }
    }
    return std::nullopt;
}

QList<QUrl> fileURLs(const QList<PasteboardItem>& rows)
{
    QList<QUrl> urls;
    for (const PasteboardItem& row : rows) {
        if (auto url = resolvedFileURL(row)) {
            urls.append(*url);
        }
    }
    return urls;
}

std::unique_ptr<QTextDocument> rtfAttributedString(const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    for (const PasteboardItem& row : rows) {
        if (row.type == QString(PasteboardType::rtf)) {
            const auto payload = storedPayload(row, persistence);
            return payload ? RtfReader::read(*payload) : nullptr;
        }
    }
    return nullptr;
}

QList<QImage> images(const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    QList<QImage> result;
    for (const PasteboardItem& row : rows) {
        if (!isImageType(row.type)) {
            continue;
        }
        const auto payload = storedPayload(row, persistence);
        QImage image;
        if (payload && image.loadFromData(*payload)) {
            result.append(image);
        }
    }
    return result;
}

std::vector<std::unique_ptr<QTextDocument>> rtfAttributedStrings(
    const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    std::vector<std::unique_ptr<QTextDocument>> result;
    for (const PasteboardItem& row : rows) {
        if (row.type != QString(PasteboardType::rtf)) {
            continue;
        }
        const auto payload = storedPayload(row, persistence);
        if (auto document = payload ? RtfReader::read(*payload) : nullptr) {
            result.push_back(std::move(document));
        }
    }
    return result;
}

QStringList plainTextStrings(const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    QStringList result;
    for (const PasteboardItem& row : rows) {
        if (row.type != QString(PasteboardType::string)) {
            continue;
        }
        const auto payload = storedPayload(row, persistence);
        if (!payload) {
            continue;
        }
        if (auto text = PasteboardItem::assetName(*payload)) { // strict UTF-8 decoding
            result.append(*text);
        }
    }
    return result;
}

std::optional<QImage> imageFromPasteboardItems(const QList<PasteboardItem>& rows, const Persistence& persistence)
{
    for (const PasteboardItem& row : rows) {
        if (!isImageType(row.type)) {
            continue;
        }
        const auto payload = storedPayload(row, persistence);
        QImage image;
        if (payload && image.loadFromData(*payload)) {
            return image;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QList<Ordering> pasteboardItemOrdering()
{
    return { PasteboardItem::TableColumns::group.asc(), PasteboardItem::TableColumns::index.asc() };
}

Request pasteboardItemsOfHistory(const QUuid& historyID)
{
    return Request(PasteboardItem::table())
        .filter(PasteboardItem::TableColumns::historyID == SqlValue(UUIDText::lowercase(historyID)))
        .order(pasteboardItemOrdering());
}

Request imageItemsQuery(const QUuid& historyID)
{
    SqlExpression anyImage = SqlExpression::all();
    for (const QString& type : PasteboardType::imageTypes()) {
        const SqlExpression equal = PasteboardItem::TableColumns::type == SqlValue(type);
        anyImage = anyImage.isEmpty() ? equal : (anyImage || equal);
    }
    return Request(PasteboardItem::table())
        .filter(anyImage && PasteboardItem::TableColumns::historyID == SqlValue(UUIDText::lowercase(historyID)));
}
