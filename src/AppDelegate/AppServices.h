#pragma once

class AccessibilityProbe;
class CaptureFollowUps;
class Desktop;
class HotKeyGrabber;
class KeyEventPoster;
class KeyMonitor;
class Pasteboard;
class Workspace;

// The platform facilities the application works through. main() hands in the X11 ones; tests hand in
// fakes. All of them outlive the application delegate.
struct AppServices {
    Pasteboard& pasteboard;
    Workspace& workspace;
    Desktop& desktop;
    HotKeyGrabber& hotKeyGrabber;
    KeyEventPoster& keyEventPoster;
    KeyMonitor& keyMonitor;
    AccessibilityProbe& accessibilityProbe;
    CaptureFollowUps* followUps = nullptr;
};
