#pragma once

#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/MainMenu.h"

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
    // Quitting the program from the File menu; empty: the item does nothing.
    std::function<void()> quit = {};
    // The application menu's items the menu bar places (settings, update check, the maker's links).
    MainMenu::ApplicationItems applicationItems = {};
};
