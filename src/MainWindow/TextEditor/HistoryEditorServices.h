#pragma once

#include "Actions/ActionAlert.h"

#include <QUuid>

#include <functional>
#include <memory>

class DatabaseWriter;
class FaviconFiles;
class Persistence;

// What the history editors work with, handed in by the window that opens them. The references must outlive
// the editor and the reads and saves it runs on workers: the process's own asset and favicon folders.
struct HistoryEditorServices {
    // The database the edited history is read from and replaced in; null: nothing can be saved.
    std::shared_ptr<DatabaseWriter> database;
    const Persistence& persistence;
    const FaviconFiles& favicons;
    // How "Failed to Save" is shown.
    ActionAlert alert = showActionAlert;
    // Told once a save replaced the edited history (its id first) by a new one (its id second); may be empty.
    std::function<void(const QUuid& edited, const QUuid& replacement)> replaced;
};
