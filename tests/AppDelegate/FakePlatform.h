#pragma once

#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/FakeKeyMonitor.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Notifications/FakeNotifications.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"

// The desktop's facilities as fakes, for an application delegate a test makes; a fixture holding them as its base
// destroys its delegate first.
struct FakePlatform {
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeDesktop desktop;
    FakeHotKeyGrabber grabber;
    FakeKeyEventPoster poster;
    KeyboardSimulator keyboard{ poster, workspace };
    FakeKeyMonitor keyMonitor;
    FakeAccessibilityProbe probe;
    FakeNotifications notifications;
};
