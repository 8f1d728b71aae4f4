#pragma once

// What the tray menu asks of the application. The application implements it; the menu only
// flips the two pause flags itself.
class MenuBarActions {
public:
    virtual ~MenuBarActions() = default;

    virtual void openMainWindow() = 0; // show the main window
    virtual void togglePasteList() = 0; // as the paste-list shortcut
    virtual void togglePasteStack() = 0; // as the paste-stack shortcut
    virtual void toggleRecentHistories() = 0; // as the recent-histories shortcut
    virtual void showSettings() = 0;
    virtual void quit() = 0;
};
