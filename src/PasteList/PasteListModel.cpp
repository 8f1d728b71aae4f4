#include "PasteList/PasteListModel.h"

#include "HistoryRow/HistoryPresentation.h"
#include "HistoryRow/HistoryRowText.h"
#include "PasteList/PasteRowLayout.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/History/HistoryRevision.h"
#include "Store/History/HistoryTypeDescription.h"

#include <QCoreApplication>
#include <QSet>

namespace {

QString tr(const char* text, int count = -1)
{
    return QCoreApplication::translate("PasteListModel", text, nullptr, count);
}

// The kind of a copy in words. A file's own kind would be read from the file: here it is only "File".
QString kindName(const History& history)
{
    if (history.contentType != ContentType::File) {
        return typeDescription(history);
    }
    const int count = int(history.metadata.files.value_or(QStringList()).size());
    return count > 1 ? tr("%n files", count) : tr("File");
}

// The icon of a kind of history that needs no file: the shared icons of the store.
QIcon iconOfKind(ContentType type)
{
    History stand;
    stand.contentType = type;
    return contentTypeIcon(stand);
}

} // namespace

PasteListModel::PasteListModel(PasteRowArtwork::Sources sources, AppIconLookup appIcon, QObject* parent)
    : ItemListModel<PasteListItem>(
        [](const PasteListItem& item) {
            const size_t revision = item.history
                ? historyRevision(*item.history)
                : qHashMulti(1, item.snippet->content, item.snippet->title, int(item.snippet->contentType));
            return RowIdentity{ item.id(), revision };
        },
        [this](const PasteListItem& item, int, int role) { return present(item, role); }, parent)
    , m_appIcon(std::move(appIcon))
    , m_artwork(std::move(sources), [this](const QList<QUuid>& ids) {
        for (const QUuid& id : ids) {
            m_icons.remove(id); // a file's kind icon follows its artwork
        }
        rowsContentChanged(ids, { Qt::DecorationRole });
    })
{
    connect(this, &DiffableListModel::rowContentWillChange, this, [this](const QList<QUuid>& ids) { forget(ids); });
}

DiffableListModel::SnapshotChanges PasteListModel::applyRows(const QList<PasteListItem>& items)
{
    QHash<QUuid, std::optional<int>> previousOrders;
    for (int row = 0; row < rowCount(); ++row) {
        if (const PasteListItem* item = itemAt(row); item && item->order) {
            previousOrders.insert(item->id(), item->order);
        }
    }
    QList<History> histories;
    for (const PasteListItem& item : items) {
        if (item.history) {
            histories.append(*item.history);
        }
    }
    m_artwork.setHistories(histories);
    const SnapshotChanges changes = applyItems(items);

    QSet<QUuid> listed;
    QList<QUuid> renumbered;
    for (const PasteListItem& item : items) {
        const QUuid id = item.id();
        listed.insert(id);
        if (previousOrders.value(id) != item.order) {
            renumbered.append(id);
        }
    }
    rowsContentChanged(renumbered, { OrderRole, Qt::AccessibleTextRole });
    // Prepared texts and icons of records no longer listed are not kept.
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        it = listed.contains(it.key()) ? std::next(it) : m_texts.erase(it);
    }
    for (auto it = m_icons.begin(); it != m_icons.end();) {
        it = listed.contains(it.key()) ? std::next(it) : m_icons.erase(it);
    }
    return changes;
}

PasteListModel::CellText PasteListModel::cellText(const PasteListItem& item) const
{
    const QUuid id = item.id();
    if (const auto found = m_texts.constFind(id); found != m_texts.constEnd()) {
        return *found;
    }
    CellText text;
    if (item.history) {
        text.isTitleEmpty = showsNoPreview(item.history->title);
        text.text = text.isTitleEmpty ? noPreviewText() : historyRowText(item.history->title);
    } else if (item.snippet) {
        const SnippetRowText shown
            = snippetRowText(item.snippet->title, item.snippet->content, PasteRowLayout::snippetTextLimit);
        text.text = shown.text;
        text.isTitleEmpty = shown.isPlaceholder;
    }
    m_texts.insert(id, text);
    return text;
}

QIcon PasteListModel::contentTypeIcon(const PasteListItem& item) const
{
    const QUuid id = item.id();
    if (const auto found = m_icons.constFind(id); found != m_icons.constEnd()) {
        return *found;
    }
    if (item.snippet) {
        const QIcon icon = iconOfKind(
            item.snippet->contentType == SnippetContentType::RichText ? ContentType::RTF : ContentType::PlainText);
        m_icons.insert(id, icon);
        return icon;
    }
    if (!item.history) {
        return {};
    }
    if (item.history->contentType != ContentType::File) {
        const QIcon icon = ::contentTypeIcon(*item.history);
        m_icons.insert(id, icon);
        return icon;
    }
    // A file's kind is read from the file, off the main thread; until then the row shows the data icon.
    const auto artwork = m_artwork.artwork(*item.history);
    if (!artwork || !artwork->fileKindType) {
        return iconOfKind(ContentType::Data);
    }
    QIcon icon = QIcon::fromTheme(TypeRegistry::iconName(*artwork->fileKindType));
    if (icon.isNull()) {
        icon = iconOfKind(ContentType::Data);
    }
    m_icons.insert(id, icon);
    return icon;
}

std::optional<QIcon> PasteListModel::appIcon(const PasteListItem& item) const
{
    if (!item.history || !item.history->appID || !m_appIcon) {
        return std::nullopt;
    }
    return m_appIcon(*item.history->appID);
}

std::optional<RowArtwork> PasteListModel::artwork(const PasteListItem& item) const
{
    return item.history ? m_artwork.artwork(*item.history) : std::nullopt;
}

void PasteListModel::setContentWidth(int width)
{
    if (width == m_contentWidth) {
        return;
    }
    m_contentWidth = width;
    m_artwork.setContentWidth(width);
    QList<QUuid> ids;
    for (const RowIdentity& row : snapshot()) {
        ids.append(row.id);
    }
    rowsContentChanged(ids, { Qt::DecorationRole, Qt::SizeHintRole });
}

QString PasteListModel::accessibleText(const PasteListItem& item, const CellText& text)
{
    QStringList parts;
    if (item.order) {
        parts.append(QString::number(*item.order));
    }
    if (item.history && item.history->contentType == ContentType::Image) {
        parts.append(historyRowAccessibleText(*item.history));
        return parts.join(QStringLiteral(", "));
    }
    parts.append(item.history ? kindName(*item.history) : tr("Snippet"));
    if (!text.isTitleEmpty && !text.text.isEmpty()) {
        parts.append(text.text);
    }
    return parts.join(QStringLiteral(", "));
}

QVariant PasteListModel::present(const PasteListItem& item, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return cellText(item).text;
    case Qt::AccessibleTextRole:
        return accessibleText(item, cellText(item));
    case Qt::DecorationRole:
        return contentTypeIcon(item);
    case OrderRole:
        return item.order ? QVariant(*item.order) : QVariant();
    case TitleEmptyRole:
        return cellText(item).isTitleEmpty;
    default:
        break;
    }
    return {};
}

void PasteListModel::forget(const QList<QUuid>& ids)
{
    for (const QUuid& id : ids) {
        m_texts.remove(id);
        m_icons.remove(id);
    }
    m_artwork.invalidate(ids);
}
