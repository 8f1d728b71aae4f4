#pragma once

#include "Platform/HotKeys/AppHotKeys.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AccessibilityProbe;
class CaptureFollowUps;
class KeyEventPoster;
class Pasteboard;
class PasteboardMonitor;
class Persistence;
class PlaceholderWindow;
class Workspace;

// The paste stack's panel. While it is open a second pasteboard monitor collects every copy into the
// in-memory "pasteStack" database, with the same follow-ups (recognised text, link previews) as the
// program's own monitor, and Ctrl+V is taken system-wide for the stack.
class PasteStackWindowController final : public QObject {
    Q_OBJECT

public:
    // The follow-ups, when given, must outlive the controller.
    PasteStackWindowController(const Persistence& persistence, Pasteboard& pasteboard, Workspace& workspace,
        AppHotKeys& hotKeys, KeyEventPoster& keyEventPoster, AccessibilityProbe& accessibility,
        std::function<void()> askForAccessibility, CaptureFollowUps* followUps = nullptr, QObject* parent = nullptr);
    ~PasteStackWindowController() override;

    bool isVisible() const { return m_isVisible; }
    bool isWindowLoaded() const { return m_window != nullptr; }
    bool hasHotKey() const { return m_hotKey.has_value(); }

    void showPanel();
    void closePanel();
    void togglePanel();

    PasteboardMonitor& monitor();

private:
    void pasteThrough();

    const Persistence& m_persistence;
    Pasteboard& m_pasteboard;
    Workspace& m_workspace;
    AppHotKeys& m_hotKeys;
    KeyEventPoster& m_keyEventPoster;
    AccessibilityProbe& m_accessibility;
    std::function<void()> m_askForAccessibility;
    CaptureFollowUps* m_followUps;
    std::unique_ptr<PasteboardMonitor> m_monitor;
    std::unique_ptr<PlaceholderWindow> m_window;
    std::optional<HotKeyReference> m_hotKey;
    bool m_isVisible = false;
};
