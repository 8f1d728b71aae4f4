#pragma once

#include "Content/History/HistoryListServices.h"
#include "WindowController/MainMenu.h"

#include <functional>

class FrontApplicationPaster;
class Workspace;

// What the main window works with, handed in by its owner. Every reference and pointer must outlive the
// window's controller.
struct MainWindowServices {
    // The history list's (its Paste is the window's own, below).
    HistoryListServices list;
    // The window the user was in before the main window, and the paste into it; null: no Paste.
    Workspace* workspace = nullptr;
    FrontApplicationPaster* paster = nullptr;
    // The application's commands of the menu bar; empty ones leave their items disabled.
    std::function<void()> showSettings = {};
    std::function<void()> quit = {};
    std::function<void()> checkForUpdates = {};
    std::function<void(MakerLink)> openMakerLink = {};
    std::function<bool(MakerLink)> isMakerLinkAvailable = {};
};
