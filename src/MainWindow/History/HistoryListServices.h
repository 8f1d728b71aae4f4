#pragma once

#include "Actions/ActionAlert.h"
#include "Actions/HistoryPaste.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class AppIconCache;
class DatabaseWriter;
class Desktop;
class FaviconFiles;
class NotificationCenter;
class Pasteboard;
class QMimeData;
class Persistence;
class SaveFileChooser;
class UntakenCopies;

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
    // The desktop's thumbnail folder (~/.cache/thumbnails), where the pictures of single video and sound files
    // come from; empty: they show none.
    QString desktopThumbnails;
    // How failures the user must see are shown.
    ActionAlert alert = showActionAlert;
    // Hands dropped content to the clipboard monitor's capture, which reads it (unless it offers a skipped type) and
    // records it as a copy off the main thread; true when there was something to record. Empty: drops are refused.
    std::function<bool(const QMimeData& dropped)> captureDrop = {};
    // Whether there is a window to paste into, and the paste into it of what the read gives (run on a worker:
    // see pasteHistories). Empty: there is no Paste.
    std::function<bool()> canPaste = {};
    std::function<void(PasteboardItemsRead read)> paste = {};
    // Opens the editor of a text, link, rich-text or colour history. Empty: there is no Edit.
    std::function<void(const History& history)> edit = {};
    // The window's channel of selection requests, through which the list is asked to select a history and asks
    // the snippet list to select a snippet. Null: neither happens.
    NotificationCenter* requests = nullptr;
    // The copies other programs made that the recorder has not taken yet: Copy writes the clipboard once they are
    // taken. Null: at once.
    UntakenCopies* untakenCopies = nullptr;
};
