#pragma once

#include "Actions/ActionAlert.h"
#include "Store/History/History.h"

#include <QList>

#include <functional>
#include <memory>

class AppIconCache;
class DatabaseWriter;
class Desktop;
class FaviconFiles;
class Pasteboard;
class Persistence;
class SaveFileChooser;

// What the main window's history list works with, handed in by the window's owner. Every reference and
// pointer must outlive the list.
struct HistoryListServices {
    // Null when the database could not be opened: the list stays empty and no action does anything.
    std::shared_ptr<DatabaseWriter> database;
    const Persistence& persistence;
    const FaviconFiles& favicons;
    Pasteboard& pasteboard;
    Desktop& desktop;
    // Where Save As asks for a file; null: the desktop's save dialog.
    SaveFileChooser* fileChooser = nullptr;
    // The applications' icons shown in the rows; null: none.
    AppIconCache* appIcons = nullptr;
    // How failures the user must see are shown.
    ActionAlert alert = showActionAlert;
    // Records dropped content as the clipboard monitor records a copy; true when a new history was stored.
    // Empty: drops are refused.
    std::function<bool(Pasteboard& dropped)> captureDrop = {};
    // Whether there is a window to paste into, and the paste into it. Empty: there is no Paste.
    std::function<bool()> canPaste = {};
    std::function<void(const QList<History>& histories)> paste = {};
    // Opens the editor of a text, link, rich-text or colour history. Empty: there is no Edit.
    std::function<void(const History& history)> edit = {};
};
