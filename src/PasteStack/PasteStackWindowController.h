#pragma once

#include "Database/DatabaseObservation.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Settings/PasteStackSortOption.h"
#include "SharedValues/ObservationToken.h"
#include "Store/History/History.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ActionPanelWindowController;
class CaptureFollowUps;
class DatabaseWriter;
class Desktop;
class FrontApplicationPaster;
class HistoryPanelList;
class FaviconFiles;
class Pasteboard;
class PasteboardMonitor;
class PasteStackPanel;
class PermissionHelper;
class Persistence;
class QMimeData;
class QScreen;
class Workspace;

// What the paste stack works through; every reference must outlive the controller.
struct PasteStackServices {
    // The stack's own in-memory database ("pasteStack"), which its monitor fills.
    std::shared_ptr<DatabaseWriter> database;
    const Persistence& persistence;
    // Where the favicons of link histories are kept.
    const FaviconFiles& favicons;
    Pasteboard& pasteboard;
    Workspace& workspace;
    Desktop& desktop;
    AppHotKeys& hotKeys;
    // The program's paster: it pastes the items, and hands on a Ctrl+V the stack has no item for.
    FrontApplicationPaster& paster;
    PermissionHelper& permission;
    // Shows the keyboard-access window worded for the paste stack.
    std::function<void()> askForKeyboardAccess;
    // The follow-ups of the stack's copies (recognised text, link previews), like those of the main monitor;
    // none: the stack's copies get none.
    CaptureFollowUps* followUps = nullptr;
};

// The paste stack: a floating panel that collects every copy made while it is open into the in-memory
// "pasteStack" database (through a second pasteboard monitor with the same follow-ups as the main one, which like it
// rests while "Pause Clipboard" is on) and gives the copies back one by one. While it is open, Ctrl+V is taken
// system-wide: each press pastes the stack's first item into the window the user is typing in and removes it once
// pasted; with an empty stack the press goes through as an ordinary paste. The stack keeps its items when it closes;
// they leave it when they are pasted, deleted or cleared. The panel never takes the focus. Main thread only.
class PasteStackWindowController final : public QObject {
    Q_OBJECT

public:
    // Where the list scrolls after its next update: to the top, or to the last row.
    enum class ScrollDirection { Up, Down };

    explicit PasteStackWindowController(const PasteStackServices& services, QObject* parent = nullptr);
    ~PasteStackWindowController() override;

    bool isVisible() const { return m_isVisible; }
    bool isWindowLoaded() const { return m_panel != nullptr; }
    bool hasHotKey() const { return m_hotKey.has_value(); }

    // Shows the stack (loading its window the first time), starts collecting copies made from now on and
    // takes Ctrl+V; without keyboard access it explains that instead and closes again.
    void showPanel();
    void closePanel();
    // Shows a stack that is not shown, closes it otherwise.
    void togglePanel();

    PasteboardMonitor& monitor();

    // The window and its list; null until the first showPanel().
    PasteStackPanel* panel() const { return m_panel.get(); }
    HistoryPanelList* list() const { return m_list.get(); }
    ActionPanelWindowController& actionPanelWindowController();

    // The items as the list shows them, the one Ctrl+V pastes next first.
    QList<History> items() const;

    // What Ctrl+V does while the stack is open.
    void handleStackHotKey();
    // Pastes the first item (its plain text when asked) and removes it once pasted; false when the stack is
    // empty. While one is read and pasted, the next call waits for it and then pastes the item after it.
    bool pasteNextStackItem(bool plainText = false);

    void clearPasteStack();
    // Orders the stack by the option; nothing when it is the current one.
    void sortBy(PasteStackSortOption option);

    bool isActionPanelVisible() const { return m_isActionPanelVisible; }
    void toggleActionPanel();

    ScrollDirection scrollDirection() const { return m_scrollDirection; }

private:
    void loadWindow();
    void observeHistories(PasteStackSortOption option);
    void applyHistories(const QList<History>& histories);
    // Starts or stops the monitor's tick as showing and the pause flag say. Restart (every show) starts it
    // afresh from the current change count even while it runs; Keep leaves a running tick alone.
    enum class PollingStart { Keep, Restart };
    void updatePolling(PollingStart start = PollingStart::Keep);
    void startPasteStackHotKey();
    void releaseHotKey();
    void passThrough();
    void placeActionPanel();
    void skipNextItem();
    bool dropContent(const QMimeData& data);

    PasteStackServices m_services;
    std::shared_ptr<DatabaseWriter> m_database;
    std::unique_ptr<PasteboardMonitor> m_monitor;
    std::unique_ptr<PasteStackPanel> m_panel;
    std::unique_ptr<HistoryPanelList> m_list;
    std::unique_ptr<ActionPanelWindowController> m_actionPanel;
    DatabaseObservation m_histories;
    ObservationToken m_sortObservation;
    ObservationToken m_pauseObservation;
    std::optional<HotKeyReference> m_hotKey;
    PasteStackSortOption m_sortOption = PasteStackSortOption::OldestFirst;
    ScrollDirection m_scrollDirection = ScrollDirection::Down;
    // A paste of the first item is on its way; the presses that came meanwhile (plain text or not) follow it.
    bool m_pasteInProgress = false;
    QList<bool> m_waitingPastes;
    bool m_observingHistories = false;
    bool m_isVisible = false;
    bool m_isActionPanelVisible = false;
};
