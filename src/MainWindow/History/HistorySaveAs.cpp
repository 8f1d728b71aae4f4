#include "MainWindow/History/HistorySaveAs.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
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

// Writes the row's bytes to the file; the reason to show when that fails.
std::optional<QString> writeImage(const PasteboardItem& row, const Persistence& persistence, const QString& path)
{
    const std::optional<QByteArray> data = storedPayload(row, persistence);
    if (!data) {
        return tr("Quorvane was unable to retrieve data from histories.");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*data) != data->size()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace

QString proposedImageFileName(const QString& type)
{
    const QString prefix = UUIDText::uppercase(QUuid::createUuid()).left(8);
    return prefix + u'.' + TypeRegistry::preferredExtension(type).value_or(QStringLiteral("png"));
}

namespace {

// Asks where to save the row's bytes, then writes them there on a worker.
void chooseFileAndWrite(const PasteboardItem& row, const Persistence& persistence, SaveFileChooser& chooser,
    QWidget* window, const ActionAlert& alert, QObject* context)
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QPointer<QWidget> guardedWindow(window);
    chooser.chooseSaveFile(window, proposedImageFileName(row.type), directory,
        [row, &persistence, guardedWindow, alert, guardedContext = QPointer<QObject>(context)](const QString& path) {
            if (path.isEmpty() || !guardedContext) {
                return;
            }
            runInBackground(
                guardedContext, [row, &persistence, path] { return writeImage(row, persistence, path); },
                [guardedWindow, alert](const std::optional<QString>& failure) {
                    if (failure) {
                        alert(guardedWindow, tr("Failed to Save"), *failure);
                    }
                });
        });
}

} // namespace

void saveHistoryImage(const QUuid& historyID, const std::shared_ptr<DatabaseWriter>& database,
    const Persistence& persistence, SaveFileChooser& chooser, QWidget* window, const ActionAlert& alert,
    QObject* context)
{
    runInBackground(
        context,
        [database, historyID] {
            // Unreadable rows: nothing to save.
            return withErrorReporting([&] {
                return database->read([&](Database& db) { return fetchImageRowToSave(db, historyID); });
            }).value_or(std::nullopt);
        },
        [&persistence, &chooser, guardedWindow = QPointer<QWidget>(window), alert, context](
            const std::optional<PasteboardItem>& row) {
            if (row) {
                chooseFileAndWrite(*row, persistence, chooser, guardedWindow, alert, context);
            }
        });
}
