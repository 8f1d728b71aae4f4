#pragma once

#include "Platform/Keyboard/PasteKeystrokeSender.h"
#include "Platform/Workspace/Workspace.h"
#include "Settings/AccessibilitySource.h"
#include "Store/History/History.h"
#include "Store/Snippet/Snippet.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class AppHotKeys;
class DatabaseWriter;
class KeyboardSimulator;
class Pasteboard;
class PermissionHelper;
class Persistence;
class UntakenCopies;

// How a paste ended.
enum class PasteOutcome {
    Pasted, // written back and the paste keystroke sent
    NothingWritten, // the write-back wrote nothing: no keystroke
    NoKeyboardAccess, // written back; the keyboard-access window was shown instead of the keystroke
    KeystrokeFailed, // written back; the keystroke could not be posted
    Superseded, // a later paste replaced this one before its keystroke (before its write-back, if it was still reading)
    NotPastable, // written back; the window takes no paste (no PRIMARY for its Shift+Insert): no keystroke
};

// The program's one way of pasting into the application the user works in, shared by every window, the
// paste-history shortcuts and text expansion. A paste: the caller has hidden its panel; the item is written
// back to the pasteboard; the window that was active when the panel opened is activated again and, once the
// window manager reports it active (at most 300 ms later, waited for on the event loop, never blocking), the
// paste keystroke goes to it (Ctrl+V; Ctrl+Shift+V in most terminals; Shift+Insert, with the item offered on
// PRIMARY too, in XTerm and its kin; modifiers the user still holds are released first). The keystroke is sent only
// after a successful write-back, and only with keyboard access; without it the keyboard-access window is shown. While
// the paste stack is open it holds Ctrl+V system-wide: every Ctrl+V sent here goes out with that grab let go, so it
// reaches the window and not the stack. Nothing is written over a copy another program made that the recorders
// have not taken yet (UntakenCopies): the paste waits until it is taken. Main thread only.
class FrontApplicationPaster final : public QObject, public PasteKeystrokeSender {
    Q_OBJECT

public:
    // Puts the item on the pasteboard, marked transient; true when something was written.
    using WriteBack = std::function<bool()>;
    using Completion = std::function<void(PasteOutcome)>;
    // Shows the window that explains the missing keyboard access, worded for the feature that pasted.
    using AskForKeyboardAccess = std::function<void(AccessibilitySource)>;

    static constexpr std::chrono::milliseconds activationTimeout{ 300 };
    static constexpr std::chrono::milliseconds activationPollInterval{ 10 };

    // Every reference must outlive the paster. `hotKeys` holds the paste stack's grab of Ctrl+V; `pasteboard`
    // is the one the write-backs write, whose content a Shift+Insert paste offers on PRIMARY; `untakenCopies`,
    // when given, the copies a write-back waits for.
    FrontApplicationPaster(Workspace& workspace, KeyboardSimulator& keyboard, AppHotKeys& hotKeys,
        Pasteboard& pasteboard, PermissionHelper& permission, AskForKeyboardAccess askForKeyboardAccess,
        UntakenCopies* untakenCopies = nullptr, QObject* parent = nullptr);

    // Writes the item back (at once, or once a copy not yet taken is), then sends the keystroke to `target`
    // (the panel's previous window; none for a panel that never took the focus: the keystroke goes to the
    // active window at once). When the target does not become active in time the keystroke is sent anyway, to
    // whatever is active then. `completion` runs once with the outcome, before paste() returns unless the paste
    // waits for a copy or for the target. A paste that starts while another waits replaces it (the earlier one
    // ends Superseded, without write-back if it had not written yet, and without keystroke). `source` words the
    // keyboard-access window.
    void paste(AccessibilitySource source, std::optional<WindowID> target, const WriteBack& writeBack,
        Completion completion = {});

    // The paste keystroke alone, to the active window now, for a caller that wrote the pasteboard itself
    // (text expansion: it prepares before its erasing keys, sends after them and puts the user's clipboard
    // back later). No keyboard-access window: such a caller runs only with access.
    std::optional<PasteKeystroke> preparePaste() override;
    bool sendPasteKeystroke(PasteKeystroke keystroke) override;

    // Ctrl+V as the user typed it, to the active window now: the paste stack hands on a press it has no item
    // for, so that it pastes as usual. False when it could not be posted.
    bool forwardCtrlV();

    // Whether a paste is waiting for a copy to be taken or for its window.
    bool isWaiting() const { return m_waitingForCopies.has_value() || m_poll.isActive(); }

    // The copies write-backs wait for; null: none.
    UntakenCopies* untakenCopies() const { return m_untakenCopies; }
    // Runs `work`, which writes the pasteboard, once no copy another program made is left untaken: at once when
    // none is (or without UntakenCopies), else later on the main thread unless `context` is gone by then.
    void whenCopiesTaken(const QObject* context, std::function<void()> work);

    // Numbers a paste that reads before it pastes (see pasteHistories); every later paste, of either kind, makes
    // it no longer the latest, and it is then dropped.
    quint64 startRequest() { return ++m_requests; }
    bool isLatestRequest(quint64 request) const { return request == m_requests; }

private:
    void writeAndPaste(AccessibilitySource source, std::optional<WindowID> target, const WriteBack& writeBack);
    void pollTarget();
    void sendKeystroke();
    void finish(PasteOutcome outcome);
    bool withCtrlVGrabLetGo(const std::function<bool()>& post);

    Workspace& m_workspace;
    KeyboardSimulator& m_keyboard;
    AppHotKeys& m_hotKeys;
    Pasteboard& m_pasteboard;
    PermissionHelper& m_permission;
    AskForKeyboardAccess m_askForKeyboardAccess;
    UntakenCopies* m_untakenCopies;
    // The request whose write waits for the copies other programs made to be taken.
    std::optional<quint64> m_waitingForCopies;
    QTimer m_poll;
    std::optional<WindowID> m_target;
    std::chrono::steady_clock::time_point m_deadline;
    Completion m_completion;
    quint64 m_requests = 0;
};

// The write-backs of snippets (a history's is read first: see pasteHistories). The pasteboard must outlive
// the write-back.
// A snippet: a rich-text snippet with its RTF and its plain text, a plain-text one with its text.
FrontApplicationPaster::WriteBack snippetWriteBack(const Snippet& snippet, Pasteboard& pasteboard);
// A snippet's plain text, also for a rich-text snippet.
FrontApplicationPaster::WriteBack snippetPlainTextWriteBack(const Snippet& snippet, Pasteboard& pasteboard);
