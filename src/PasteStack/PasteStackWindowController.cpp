#include "PasteStack/PasteStackWindowController.h"

#include "Database/DatabaseQueue.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Keyboard/AccessibilityProbe.h"
#include "Platform/Keyboard/KeyEventPoster.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/InMemoryDatabase.h"
#include "WindowController/PlaceholderWindow.h"

#include <X11/keysym.h>

PasteStackWindowController::PasteStackWindowController(const Persistence& persistence, Pasteboard& pasteboard,
    Workspace& workspace, AppHotKeys& hotKeys, KeyEventPoster& keyEventPoster, AccessibilityProbe& accessibility,
    std::function<void()> askForAccessibility, CaptureFollowUps* followUps, QObject* parent)
    : QObject(parent)
    , m_persistence(persistence)
    , m_pasteboard(pasteboard)
    , m_workspace(workspace)
    , m_hotKeys(hotKeys)
    , m_keyEventPoster(keyEventPoster)
    , m_accessibility(accessibility)
    , m_askForAccessibility(std::move(askForAccessibility))
    , m_followUps(followUps)
{
}

PasteStackWindowController::~PasteStackWindowController()
{
    if (m_hotKey) {
        m_hotKeys.unregisterHotKey(*m_hotKey);
    }
}

PasteboardMonitor& PasteStackWindowController::monitor()
{
    if (!m_monitor) {
        m_monitor = std::make_unique<PasteboardMonitor>(
            InMemoryDatabase::shared().database(), m_persistence, m_pasteboard, m_workspace, m_followUps);
    }
    return *m_monitor;
}

void PasteStackWindowController::showPanel()
{
    m_isVisible = true;
    // What is on the pasteboard already is not collected.
    monitor().changeCount = m_pasteboard.changeCount();
    monitor().startPolling();
    if (!m_window) {
        m_window = std::make_unique<PlaceholderWindow>(
            tr("Paste Stack"), tr("Copies collected while this panel is open."), Qt::Tool | Qt::WindowStaysOnTopHint);
    }
    m_window->show();
    m_window->raise();
    if (!m_accessibility.isTrusted()) {
        if (m_askForAccessibility) {
            m_askForAccessibility();
        }
        return;
    }
    // Showing an open stack again keeps its one grab.
    if (!m_hotKey) {
        m_hotKey = m_hotKeys.registerHotKey(
            XK_v, AppHotKeys::Modifiers{ AppHotKeys::Modifiers::command }, [this] { pasteThrough(); });
    }
}

void PasteStackWindowController::closePanel()
{
    if (m_window) {
        m_window->close();
    }
    m_isVisible = false;
    if (m_monitor) {
        m_monitor->stopPolling();
    }
    if (m_hotKey) {
        m_hotKeys.unregisterHotKey(*m_hotKey);
        m_hotKey.reset();
    }
}

void PasteStackWindowController::togglePanel()
{
    if (!m_window || !m_isVisible) {
        showPanel();
    } else {
        closePanel();
    }
}

void PasteStackWindowController::pasteThrough()
{
    // Until the stack's own list pastes its items, Ctrl+V keeps doing what the user expects.
    m_hotKeys.suspend(*m_hotKey);
    m_keyEventPoster.postKeyPress(XK_v, Qt::ControlModifier);
    m_hotKeys.resume(*m_hotKey);
}
