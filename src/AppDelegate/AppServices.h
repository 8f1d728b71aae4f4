#pragma once

class AccessibilityProbe;
class CaptureFollowUps;
class FaviconFiles;
class InMemoryDatabase;
class Desktop;
class HotKeyGrabber;
class KeyMonitor;
class KeyboardSimulator;
class Notifications;
class Pasteboard;
class QNetworkAccessManager;
class Persistence;
class TextRecognizer;
class Workspace;

// What the application works through, made by main() and handed in: the store's objects over the data folder
// (its persistence, the favicon files, the paste stack's in-memory database) and the platform facilities (X11
// ones in the program, fakes in tests). All of them outlive the application delegate.
struct AppServices {
    Persistence& persistence;
    FaviconFiles& favicons;
    InMemoryDatabase& pasteStackDatabase;
    Pasteboard& pasteboard;
    Workspace& workspace;
    Desktop& desktop;
    HotKeyGrabber& hotKeyGrabber;
    // The program's one keyboard simulator, over the key poster main made.
    KeyboardSimulator& keyboard;
    KeyMonitor& keyMonitor;
    AccessibilityProbe& accessibilityProbe;
    CaptureFollowUps* followUps = nullptr;
    // Asked which recognition languages are installed (the Behaviors pane); none: not known.
    TextRecognizer* textRecognizer = nullptr;
    // What update checks fetch their feed with; a manager of their own when none is given.
    QNetworkAccessManager* network = nullptr;
    // The desktop's notifications; none: notices go to the tray icon or a window of their own.
    Notifications* notifications = nullptr;
};
