#pragma once

#include "Actions/ActionAlert.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class Persistence;
class SaveFileChooser;
class QObject;
class QWidget;

// Saving an image history to a file of the user's choice. Main thread only; the rows and the image are read
// and the file written on the program's thread pool.

// The name offered: eight hexadecimal digits of a new UUID, a dot and the extension of the row's type
// ("png" when the type has none).
QString proposedImageFileName(const QString& type);

// Reads the history's rows on a worker, then asks where to save its image, in the folder last saved into while the
// program runs (else the pictures folder, else home), and writes the row's bytes there (an asset file's contents,
// not its name) on a worker. Nothing happens without an image row. Alerts "Failed to Save", back on the main
// thread, when the stored data cannot be read or the file cannot be written. What comes back after `context` has
// gone is dropped; the chooser must live as long as the context, and `persistence` as long as the thread pool's
// work (main's does).
void saveHistoryImage(const QUuid& historyID, const std::shared_ptr<DatabaseWriter>& database,
    const Persistence& persistence, SaveFileChooser& chooser, QWidget* window, const ActionAlert& alert,
    QObject* context);
