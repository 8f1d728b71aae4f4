#pragma once

#include "Database/DatabaseObservation.h"
#include "KeypressMonitor/PasteboardBackup.h"
#include "KeypressMonitor/Scheduler.h"
#include "Platform/Keyboard/KeyEvent.h"
#include "Platform/Keyboard/PasteKeystroke.h"
#include "Store/Snippet/AbbreviationFormatter.h"
#include "Store/Snippet/Snippet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class DatabaseWriter;
class KeyMonitor;
class KeyboardSimulator;
class Pasteboard;
class PasteKeystrokeSender;

// Text expansion: watches the keys typed into other applications and, when what was typed since the
// last interruption is a snippet's abbreviation, erases it and pastes the snippet in its place through
// the clipboard, putting the user's clipboard back afterwards. Where the application in front takes no
// paste, nothing is erased. The erasing keys come from the keyboard
// simulator, the paste keystroke from the program's paster (so the paste stack's grab of Ctrl+V lets it
// through); the key monitor leaves out both, as it leaves out every key this process posts.
//
// The typed characters live in memory only and are never logged. Main thread only.
class KeypressMonitor final {
public:
    using milliseconds = std::chrono::milliseconds;

    // At most this many characters are kept; abbreviations are never longer.
    static constexpr int maxBufferLength = AbbreviationFormatter::maximumLength;
    // A pause this long between two keys starts a new abbreviation.
    static constexpr milliseconds inputResetDelay{ 30'000 };
    // Applications that read the clipboard only a moment after they received the erasing keys.
    static constexpr milliseconds pasteDelay{ 200 };
    // The application in front has this long to take the snippet before the clipboard is put back.
    static constexpr milliseconds restoreDelay{ 300 };

    // The snippets come from an observed fetch on `database` (none when it is null). Every reference must
    // outlive the monitor.
    KeypressMonitor(KeyMonitor& keyMonitor, Pasteboard& pasteboard, KeyboardSimulator& keyboard,
        PasteKeystrokeSender& paster, Scheduler& scheduler, const std::shared_ptr<DatabaseWriter>& database);
    ~KeypressMonitor();
    KeypressMonitor(const KeypressMonitor&) = delete;
    KeypressMonitor& operator=(const KeypressMonitor&) = delete;

    // Starts watching keys, replacing an earlier watch. Returns false, watching nothing, when the display
    // offers no way to watch keys.
    bool startMonitoring();
    // Stops watching and forgets what was typed. An expansion under way still finishes.
    void stopMonitoring();
    bool isMonitoring() const { return m_monitoring; }

    // One key typed into another application; ignored while not monitoring.
    void handleKeyDown(const KeyEvent& event);

    // The first snippet, in the order the database gave them, whose abbreviation is the typed text in
    // upper case; none when there is none.
    std::optional<Snippet> matchingSnippet() const;

    // Replaces the typed abbreviation with the snippet. Expansions run one after another; the user's
    // clipboard is saved before the first and put back once, after the last has been pasted.
    void expandSnippet(const Snippet& snippet);

    // The applications (desktop ids and WM_CLASS values) that need pasteDelay before the paste.
    static const QStringList& shouldDelayApps();

    const QList<Snippet>& snippets() const { return m_snippets; }
    // False from the moment an expansion starts saving the user's clipboard until it has been put back.
    bool isPasteboardRestored() const { return !m_savedPasteboard.has_value(); }

private:
    void scheduleInputReset();
    void clearInput();
    void startNextExpansion();
    // Puts the snippet on the clipboard (the user's is saved by then) and erases the abbreviation.
    void putSnippet(const Snippet& snippet);
    void typeReplacement(int erasedCharacters);
    void paste(PasteKeystroke keystroke);
    void finishExpansion();

    KeyMonitor& m_keyMonitor;
    Pasteboard& m_pasteboard;
    KeyboardSimulator& m_keyboard;
    PasteKeystrokeSender& m_paster;
    Scheduler& m_scheduler;
    DatabaseObservation m_snippetsObservation;
    QList<Snippet> m_snippets;

    bool m_monitoring = false;
    QString m_input;
    std::optional<Scheduler::Token> m_inputReset;

    std::deque<Snippet> m_pendingExpansions;
    bool m_expanding = false;
    std::optional<Scheduler::Token> m_expansionStep;
    // The user's clipboard while expansions run; absent once it has been put back.
    std::optional<PasteboardBackup> m_savedPasteboard;
    // Whether a snippet replaced the user's clipboard since it was saved.
    bool m_replacedPasteboard = false;
};
