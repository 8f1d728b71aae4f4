#pragma once

#include "Platform/Keyboard/PasteKeystroke.h"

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

    // The paste key of the application in front (pasteKeystrokeFor() its identifier).
    PasteKeystroke pasteKeystroke();

    // The keystroke, as it is: a caller sending Shift+Insert owns PRIMARY by then. Returns false when the
    // key press could not be posted.
    bool simulatePaste(PasteKeystroke keystroke);

    // Ctrl+V whatever the application in front is: a press of it handed on as the user typed it. Returns
    // false when the key press could not be posted.
    bool simulateCtrlV();

    // One BackSpace, erasing one typed character. Returns false when it could not be posted.
    bool simulateDelete();

    // Whether a bundle identifier (a desktop file id, with or without ".desktop", or a WM_CLASS) names
    // one of the applications listed, ignoring letter case.
    static bool isApplicationIn(const QString& bundleIdentifier, const QStringList& applicationIDs);

    // The key that pastes in an application, by its desktop file id (with or without ".desktop") or its
    // WM_CLASS: Ctrl+Shift+V in the terminal emulators that bind it, Shift+Insert in those that paste only
    // PRIMARY from the keyboard, Ctrl+V everywhere else (also when the application is not known).
    static PasteKeystroke pasteKeystrokeFor(const QString& bundleIdentifier);

    // The identifier of the application in front; empty when there is none or it cannot be told.
    QString frontmostApplicationID();

private:
    KeyEventPoster& m_poster;
    Workspace& m_workspace;
};
