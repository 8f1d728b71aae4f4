/*
 * Serves the history rows to the list views. ItemListModel keeps the rows and asks present for
 * each role, and each row's identity is its id together with its revision. Thumbnails and favicons
 * load in two AsyncRowCache instances on worker threads. When a result arrives, rowsContentChanged
 * repaints only the role it affects. When a row's content is about to change, both caches and the
 * kept icons for that id are dropped, so nothing from the old revision is shown.
 */
#include "HistoryPanel/HistoryRowModel.h"

#include "HistoryRow/HistoryPresentation.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/HistoryThumbnail.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryRevision.h"
#include "Store/Persistence.h"

#include <QPixmap>

namespace {

bool hasFavicon(const History& history)
{
    return history.contentType == ContentType::URL && history.metadata.faviconUrl.has_value();
}

} // namespace

HistoryRowModel::HistoryRowModel(std::function<std::shared_ptr<DatabaseWriter>()> database,
    const Persistence& persistence, const FaviconFiles& favicons, QObject* parent)
    : ItemListModel<History>(
        [](const History& history) {
            // The revision is part of the identity, so an edited history counts as changed content
            // and not as the same row.
            return RowIdentity{ history.id, historyRevision(history) };
        },
        [this](const History& history, int row, int role) { return present(history, row, role); }, parent)
    // The loaders keep their own copies of the asset and favicon folders: they may run on after the list and
    // the objects it was made from are gone.
    , m_thumbnails(
          [database, persistence](const QList<QUuid>& ids) {
              QHash<QUuid, QImage> thumbnails;
              // When there is no database, every thumbnail in the batch is left out, and an image
              // whose thumbnail cannot be read is simply absent. present then answers a null image
              // for those rows, and the text is drawn instead.
              if (const std::shared_ptr<DatabaseWriter> reader = database()) {
                  for (const QUuid& id : ids) {
                      if (auto image = storedImageThumbnail(*reader, persistence, id, thumbnailPixels)) {
                          thumbnails.insert(id, std::move(*image));
                      }
                  }
              }
              return thumbnails;
          },
          [this](const QList<QUuid>& ids) { rowsContentChanged(ids, { ThumbnailRole }); })
    , m_favicons(
          [favicons](const QList<QUuid>& ids) {
              QHash<QUuid, QImage> icons;
              for (const QUuid& id : ids) {
                  if (auto icon = historyFavicon(favicons, id, faviconPixels)) {
                      icons.insert(id, std::move(*icon));
                  }
              }
              return icons;
          },
          [this](const QList<QUuid>& ids) {
              for (const QUuid& id : ids) {
                  // The kept icon was built without this favicon, so it is dropped, and the next
                  // DecorationRole request builds it again from the cache.
                  m_icons.remove(id);
              }
              rowsContentChanged(ids, { Qt::DecorationRole });
          })
{
    // On rowContentWillChange, every cached thing for those ids is forgotten before the new
    // revision can be shown.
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
    // Only real rows can be dragged; the invalid index, which stands for the list's root, keeps
    // the base flags.
    return m_draggable && index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QVariant HistoryRowModel::present(const History& history, int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return showsNoPreview(history.title) ? noPreviewText() : historyRowText(history.title);
    case Qt::AccessibleTextRole:
        return historyRowAccessibleText(history);
    case Qt::DecorationRole:
        // The snapshot's revision ties the kept icon and the thumbnail to the version of the row
        // that is shown now.
        return icon(history, snapshot().at(row).revision);
    case PlaceholderRole:
        return showsNoPreview(history.title);
    case ThumbnailRole:
        if (history.contentType == ContentType::Image) {
            // A thumbnail that is not loaded yet, or was loaded for an older revision, answers a
            // null image.
            return m_thumbnails.value(history.id, snapshot().at(row).revision).value_or(QImage());
        }
        return QImage();
    case NumberRole:
        // With numbering on, rows 0 to 5 answer 1 to 6, and every other row answers 0.
        return m_numbered && row < numberedRowCount ? row + 1 : 0;
    case LastRowRole:
        return row == rowCount() - 1;
    default:
        return {};
    }
}

QIcon HistoryRowModel::icon(const History& history, size_t revision) const
{
    // A kept icon serves only the revision it was built for.
    if (const auto cached = m_icons.constFind(history.id);
        cached != m_icons.constEnd() && cached->revision == revision) {
        return cached->icon;
    }
    QIcon icon;
    if (hasFavicon(history)) {
        const std::optional<QImage> favicon = m_favicons.value(history.id, revision);
        // While the favicon is still loading, the kind icon is returned without being kept. If it
        // were kept, it would win over the favicon, because the kept icon is looked up first.
        if (!favicon && m_favicons.isLoading(history.id)) {
            return contentTypeIcon(history); // not kept: the favicon replaces it when it arrives
        }
        if (favicon) {
            icon = QIcon(QPixmap::fromImage(*favicon));
        }
    }
    // A URL with no favicon, or whose favicon could not be read, falls back to the kind icon. That
    // fallback is kept like any other icon.
    if (icon.isNull()) {
        icon = contentTypeIcon(history);
    }
    m_icons.insert(history.id, { icon, revision });
    return icon;
}
