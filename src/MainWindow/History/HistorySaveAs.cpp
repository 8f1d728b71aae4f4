#include "MainWindow/History/HistorySaveAs.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/History/SaveFileChooser.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The folder Save As opens in: the one the user last saved into while it exists, else the desktop's pictures
// folder, else the home folder. It reads the file system, so it runs with the row's read on a worker.
QString saveFolder(const QString& lastFolder)
{
    for (const QString& folder : { lastFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) }) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QDir::homePath();
}

// What Save As needs before it asks: the image row and the folder to ask in.
struct ImageToSave {
    std::optional<PasteboardItem> row;
    QString folder;
};

// Asks where to save the row's bytes, then writes them there on a worker.
void chooseFileAndWrite(const PasteboardItem& row, const QString& folder, const Persistence& persistence,
    SaveFileChooser& chooser, QWidget* window, const ActionAlert& alert, QObject* context)
{
    QPointer<QWidget> guardedWindow(window);
    chooser.chooseSaveFile(window, proposedImageFileName(row.type), folder,
        [row, &persistence, guardedWindow, alert, guardedContext = QPointer<QObject>(context)](const QString& path) {
            if (path.isEmpty() || !guardedContext) {
                return;
            }
            Shared<QString>(lastSaveFolderKey).set(QFileInfo(path).absolutePath());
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
        [database, historyID, lastFolder = Shared<QString>(lastSaveFolderKey).get()] {
            // Unreadable rows: nothing to save.
            std::optional<PasteboardItem> row = withErrorReporting([&] {
                return database->read([&](Database& db) { return fetchImageRowToSave(db, historyID); });
            }).value_or(std::nullopt);
            const QString folder = row ? saveFolder(lastFolder) : QString();
            return ImageToSave{ std::move(row), folder };
        },
        [&persistence, &chooser, guardedWindow = QPointer<QWidget>(window), alert, context](const ImageToSave& image) {
            if (image.row) {
                chooseFileAndWrite(*image.row, image.folder, persistence, chooser, guardedWindow, alert, context);
            }
        });
}
