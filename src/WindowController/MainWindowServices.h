#pragma once

#include "Actions/ActionAlert.h"
#include "WindowController/MainMenu.h"

#include <functional>
#include <memory>

class AppIconCache;
class DatabaseWriter;
class Desktop;
class FaviconFiles;
class FrontApplicationPaster;
class Pasteboard;
class Persistence;
class SaveFileChooser;
class Workspace;

// What the main window works with, handed in by its owner. Every reference and pointer must outlive the
// window's controller.
struct MainWindowServices {
    // Null when the database could not be opened: the window shows nothing and its actions do nothing.
    std::shared_ptr<DatabaseWriter> database;
    const Persistence& persistence;
    const FaviconFiles& favicons;
    Pasteboard& pasteboard;
    Desktop& desktop;
    // The window the user was in before the main window, for Paste; null: no Paste.
    Workspace* workspace = nullptr;
    FrontApplicationPaster* paster = nullptr;
    AppIconCache* appIcons = nullptr;
    // Where Save As asks for a file; null: the desktop's save dialog.
    SaveFileChooser* fileChooser = nullptr;
    ActionAlert alert = showActionAlert;
    // Records content dropped on the history list as a copy; empty: drops are refused.
    std::function<bool(Pasteboard& dropped)> captureDrop = {};
    // The application's commands of the menu bar; empty ones leave their items disabled.
    std::function<void()> showSettings = {};
    std::function<void()> quit = {};
    std::function<void()> checkForUpdates = {};
    std::function<void(MakerLink)> openMakerLink = {};
    std::function<bool(MakerLink)> isMakerLinkAvailable = {};
};
