#pragma once

#include <QString>
#include <QStringList>

class KeyEventPoster;
class Workspace;

// The synthetic keystrokes that paste into, and erase in, the application in front. There is no
// synthetic copy: on X11 a posted Ctrl+C would reach the application in front and copy there. The program
// builds one, and its paste keys go out only through FrontApplicationPaster, which lets the paste stack's
// grab of Ctrl+V go around them.
class KeyboardSimulator final {
public:
    KeyboardSimulator(KeyEventPoster& poster, Workspace& workspace);

    // Ctrl+V, or Ctrl+Shift+V when the application in front is a terminal emulator (where Ctrl+V is a
    // key of its own). Returns false when the key press could not be posted.
    bool simulatePaste();

    // Ctrl+V whatever the application in front is: a press of it handed on as the user typed it. Returns
    // false when the key press could not be posted.
    bool simulateCtrlV();

    // One BackSpace, erasing one typed character. Returns false when it could not be posted.
    bool simulateDelete();

    // Whether a bundle identifier (a desktop file id, with or without ".desktop", or a WM_CLASS) names
    // one of the applications listed, ignoring letter case.
    static bool isApplicationIn(const QString& bundleIdentifier, const QStringList& applicationIDs);

    // The terminal emulators, by desktop file id and WM_CLASS.
    static const QStringList& terminalEmulators();

    // The identifier of the application in front; empty when there is none or it cannot be told.
    QString frontmostApplicationID();

private:
    KeyEventPoster& m_poster;
    Workspace& m_workspace;
};
