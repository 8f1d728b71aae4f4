#include "MainWindow/History/HistorySaveAs.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "MainWindow/History/SaveFileChooser.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("HistorySaveAs", text);
}

void writeImage(const PasteboardItem& row, const Persistence& persistence, const QString& path, QWidget* window,
    const ActionAlert& alert)
{
    const std::optional<QByteArray> data = storedPayload(row, persistence);
    if (!data) {
        alert(window, tr("Failed to Save"), tr("Quorvane was unable to retrieve data from histories."));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*data) != data->size()) {
        alert(window, tr("Failed to Save"), file.errorString());
    }
}

} // namespace

std::optional<PasteboardItem> imageRowToSave(const QList<PasteboardItem>& rows)
{
    for (const PasteboardItem& row : rows) {
        if (PasteboardType::imageTypes().contains(row.type)) {
            return row;
        }
    }
    return std::nullopt;
}

QString proposedImageFileName(const QString& type)
{
    const QString prefix = UUIDText::uppercase(QUuid::createUuid()).left(8);
    return prefix + u'.' + TypeRegistry::preferredExtension(type).value_or(QStringLiteral("png"));
}

void saveHistoryImage(const History& history, DatabaseWriter& reader, const Persistence& persistence,
    SaveFileChooser& chooser, QWidget* window, const ActionAlert& alert)
{
    const auto rows = withErrorReporting(
        [&] { return reader.read([&](Database& db) { return fetchPasteboardItems(db, history.id); }); });
    if (!rows) {
        return; // unreadable rows: nothing to save
    }
    const std::optional<PasteboardItem> row = imageRowToSave(*rows);
    if (!row) {
        return;
    }
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QPointer<QWidget> guardedWindow(window);
    chooser.chooseSaveFile(window, proposedImageFileName(row->type), directory,
        [row = *row, &persistence, guardedWindow, alert](const QString& path) {
            if (!path.isEmpty()) {
                writeImage(row, persistence, path, guardedWindow, alert);
            }
        });
}
