/*
 * Presents a list of histories as rows: text, icon, image thumbnail, number and placeholder flags
 * by role, and drag data when it is given. Thumbnails and favicons load in batches through two
 * loaders set up in the constructor; when a batch arrives, its rows are announced as changed for
 * that one role. Icons are kept per history in m_icons. Before a row's content changes, its loaded
 * images and kept icon are dropped, so the new content gets new ones.
 */
#include "HistoryRow/HistoryRowModel.h"

#include "HistoryRow/HistoryRowContent.h"
#include "Store/History/HistoryPresentation.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

// Changes whenever what a row shows changes.
size_t rowRevision(const History& history)
{
    // The same historyRowTextLength cut as historyRowText: an edit past what the row shows gives
    // the same revision.
    return qHashMulti(
        0, history.title.left(historyRowTextLength), static_cast<int>(history.contentType), history.metadata);
}

bool hasFavicon(const History& history)
{
    // Only URL histories with a favicon address are looked up among the favicon files; the others
    // go straight to their content-type icon.
    return history.contentType == ContentType::URL && history.metadata.faviconUrl.has_value();
}

} // namespace

HistoryRowModel::HistoryRowModel(std::function<std::shared_ptr<DatabaseWriter>()> database,
    const Persistence& persistence, const FaviconFiles& favicons, QObject* parent)
    : ItemListModel<History>(
        [](const History& history) {
            return RowIdentity{ history.id, rowRevision(history) };
        },
        [this](const History& history, int row, int role) { return present(history, row, role); }, parent)
    , m_thumbnails(
          [database, persistence = &persistence](const QList<QUuid>& ids) {
              // The database is asked for on each batch and may be absent, in which case the batch
              // yields no thumbnails.
              const std::shared_ptr<DatabaseWriter> reader = database();
              return reader ? loadHistoryThumbnails(*reader, *persistence, ids, thumbnailPixels)
                            : QHash<QUuid, QImage>();
          },
          [this](const QList<QUuid>& ids) { rowsContentChanged(ids, { ThumbnailRole }); })
    , m_favicons([favicons = &favicons](
                     const QList<QUuid>& ids) { return loadHistoryFavicons(*favicons, ids, faviconPixels); },
          [this](const QList<QUuid>& ids) {
              // An icon kept from before the favicon came may be stale; dropping it has icon()
              // build one from the favicon the next time the row asks.
              for (const QUuid& id : ids) {
                  m_icons.remove(id);
              }
              rowsContentChanged(ids, { Qt::DecorationRole });
          })
{
    // Runs before the row shows its new content, so old thumbnails, favicons and icons are not
    // shown with it.
    connect(this, &DiffableListModel::rowContentWillChange, this, [this](const QList<QUuid>& ids) {
        m_thumbnails.invalidate(ids);
        m_favicons.invalidate(ids);
        for (const QUuid& id : ids) {
            m_icons.remove(id);
        }
    });
}

QList<History> HistoryRowModel::histories(const QList<int>& rows) const
{
    QList<History> found;
    for (const int row : rows) {
        if (const History* history = itemAt(row)) {
            found.append(*history);
        }
    }
    return found;
}

Qt::ItemFlags HistoryRowModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = ItemListModel<History>::flags(index);
    // Rows can be dragged only once drag data is set, and an invalid index never can.
    return m_dragData && index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList HistoryRowModel::mimeTypes() const
{
    // Any: what a row carries depends on what was copied.
    return { QStringLiteral("text/plain") };
}

QMimeData* HistoryRowModel::mimeData(const QModelIndexList& indexes) const
{
    if (!m_dragData || indexes.isEmpty()) {
        return nullptr;
    }
    // Only the first of the dragged rows is carried.
    const History* history = itemAt(indexes.first().row());
    return history ? m_dragData(*history).release() : nullptr;
}

QVariant HistoryRowModel::present(const History& history, int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const QString text = historyRowText(history.title);
        return text.isEmpty() ? QCoreApplication::translate("HistoryRowModel", "No Preview") : text;
    }
    case Qt::DecorationRole:
        return icon(history);
    case PlaceholderRole:
        return historyRowText(history.title).isEmpty();
    case ThumbnailRole:
        if (history.contentType == ContentType::Image) {
            // No image until the thumbnail has loaded, or when loading left this history out; an
            // empty QImage then.
            return m_thumbnails.value(history.id).value_or(QImage());
        }
        return QImage();
    case NumberRole:
        // With numbering on, row 0 shows 1 and row 1 shows 2; rows from numberedRowCount on show
        // 0, meaning no number.
        return m_numbered && row < numberedRowCount ? row + 1 : 0;
    case LastRowRole:
        return row == rowCount() - 1;
    default:
        return {};
    }
}

QIcon HistoryRowModel::icon(const History& history) const
{
    if (const auto cached = m_icons.constFind(history.id); cached != m_icons.constEnd()) {
        return *cached;
    }
    QIcon icon;
    if (hasFavicon(history)) {
        const std::optional<QImage> favicon = m_favicons.value(history.id);
        if (!favicon && m_favicons.isLoading(history.id)) {
            return contentTypeIcon(history); // not kept: the favicon replaces it when it arrives
        }
        if (favicon) {
            icon = QIcon(QPixmap::fromImage(*favicon));
        }
    }
    if (icon.isNull()) {
        icon = contentTypeIcon(history);
    }
    // Kept until the row's content changes or its favicon arrives, both of which remove it.
    m_icons.insert(history.id, icon);
    return icon;
}
