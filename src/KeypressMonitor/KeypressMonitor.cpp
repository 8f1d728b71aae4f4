#include "KeypressMonitor/KeypressMonitor.h"

#include "Core/ErrorReporting.h"
#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Platform/Keyboard/KeyMonitor.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Keyboard/PasteKeystrokeSender.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/SnippetActions.h"

KeypressMonitor::KeypressMonitor(KeyMonitor& keyMonitor, Pasteboard& pasteboard, KeyboardSimulator& keyboard,
    PasteKeystrokeSender& paster, Scheduler& scheduler, const std::shared_ptr<DatabaseWriter>& database)
    : m_keyMonitor(keyMonitor)
    , m_pasteboard(pasteboard)
    , m_keyboard(keyboard)
    , m_paster(paster)
    , m_scheduler(scheduler)
{
    if (!database) {
        qCWarning(lcKeyboard) << "No database: text expansion knows no snippets";
        return;
    }
    m_snippetsObservation = database->observe<QList<Snippet>>(
        [](Database& db) { return fetchAll<Snippet>(db, Request(Snippet::table())); },
        [this](QList<Snippet> snippets) { m_snippets = std::move(snippets); },
        [](std::exception_ptr error) { withErrorReporting([&] { std::rethrow_exception(error); }); });
}

KeypressMonitor::~KeypressMonitor()
{
    stopMonitoring();
    if (m_expansionStep) {
        m_scheduler.cancel(*m_expansionStep);
    }
}

bool KeypressMonitor::startMonitoring()
{
    m_monitoring = m_keyMonitor.start([this](const KeyEvent& event) { handleKeyDown(event); });
    if (!m_monitoring) {
        qCWarning(lcKeyboard) << "Keys typed in other applications cannot be watched on this display";
    }
    return m_monitoring;
}

void KeypressMonitor::stopMonitoring()
{
    m_keyMonitor.stop();
    m_monitoring = false;
    clearInput();
    if (m_inputReset) {
        m_scheduler.cancel(*m_inputReset);
        m_inputReset.reset();
    }
}

void KeypressMonitor::handleKeyDown(const KeyEvent& event)
{
    if (!m_monitoring) {
        return;
    }
    scheduleInputReset();
    // Ctrl, Alt and Super make the key a command, which ends the word. Shift only chooses the character,
    // so an abbreviation with a capital or a symbol can still be typed.
    if (event.control || event.alt || event.super) {
        clearInput();
        return;
    }
    if (event.isBackSpace) {
        m_input.chop(1);
        return;
    }
    const QChar character = event.text.isEmpty() ? QChar() : event.text.front();
    if (!AbbreviationFormatter::isAbbreviationCharacter(character) || m_input.size() >= maxBufferLength) {
        clearInput();
        return;
    }
    m_input.append(character);
    if (const std::optional<Snippet> snippet = matchingSnippet()) {
        expandSnippet(*snippet);
        clearInput();
    }
}

std::optional<Snippet> KeypressMonitor::matchingSnippet() const
{
    if (m_input.isEmpty()) {
        return std::nullopt;
    }
    const QString typed = m_input.toUpper();
    for (const Snippet& snippet : m_snippets) {
        if (snippet.abbreviation == typed) {
            return snippet;
        }
    }
    return std::nullopt;
}

void KeypressMonitor::scheduleInputReset()
{
    if (m_inputReset) {
        m_scheduler.cancel(*m_inputReset);
    }
    m_inputReset = m_scheduler.schedule(inputResetDelay, [this] {
        m_inputReset.reset();
        clearInput();
    });
}

void KeypressMonitor::clearInput()
{
    m_input.clear();
}

const QStringList& KeypressMonitor::shouldDelayApps()
{
    static const QStringList ids{ QStringLiteral("code"), QStringLiteral("code-oss"),
        QStringLiteral("com.visualstudio.code"), QStringLiteral("com.visualstudio.code.oss") };
    return ids;
}

void KeypressMonitor::expandSnippet(const Snippet& snippet)
{
    m_pendingExpansions.push_back(snippet);
    if (!m_expanding) {
        startNextExpansion();
    }
}

void KeypressMonitor::startNextExpansion()
{
    const Snippet snippet = m_pendingExpansions.front();
    m_pendingExpansions.pop_front();
    m_expanding = true;
    // Expansions that follow each other closely share one save, so the clipboard that is put back is
    // always the user's own and never a snippet of an earlier expansion.
    if (m_savedPasteboard) {
        putSnippet(snippet);
        return;
    }
    m_savedPasteboard.emplace();
    // The clipboard's owner may be slow to answer: it is read off the main thread.
    auto items = std::make_shared<QList<PasteboardItemData>>();
    m_expansionStep
        = m_scheduler.runInBackground([items, readClipboard = m_pasteboard.itemsReader()] { *items = readClipboard(); },
            [this, items, snippet] {
                m_savedPasteboard->backupItems(*items);
                putSnippet(snippet);
            });
}

void KeypressMonitor::putSnippet(const Snippet& snippet)
{
    if (!writeTransientSnippets(m_pasteboard, { snippet })) {
        // Pasting now would paste the user's clipboard over an erased abbreviation.
        qCWarning(lcKeyboard) << "The snippet could not be put on the clipboard; the abbreviation stays as typed";
        finishExpansion();
        return;
    }
    m_replacedPasteboard = true;
    const auto erased = static_cast<int>(snippet.abbreviation.size());
    m_expansionStep = m_scheduler.schedule(milliseconds(0), [this, erased] { typeReplacement(erased); });
}

void KeypressMonitor::typeReplacement(int erasedCharacters)
{
    // Asked before any key is erased: where nothing can be pasted the abbreviation stays as typed.
    const std::optional<PasteKeystroke> keystroke = m_paster.preparePaste();
    if (!keystroke) {
        qCInfo(lcKeyboard) << "The application in front takes no paste; the abbreviation stays as typed";
        finishExpansion();
        return;
    }
    for (int i = 0; i < erasedCharacters; ++i) {
        m_keyboard.simulateDelete();
    }
    if (KeyboardSimulator::isApplicationIn(m_keyboard.frontmostApplicationID(), shouldDelayApps())) {
        m_expansionStep = m_scheduler.schedule(pasteDelay, [this, keystroke = *keystroke] { paste(keystroke); });
    } else {
        paste(*keystroke);
    }
}

void KeypressMonitor::paste(PasteKeystroke keystroke)
{
    m_paster.sendPasteKeystroke(keystroke);
    // The application asks for the clipboard's content only after it got the paste key; the next
    // expansion or the restore must not replace it before then.
    m_expansionStep = m_scheduler.schedule(restoreDelay, [this] { finishExpansion(); });
}

void KeypressMonitor::finishExpansion()
{
    m_expansionStep.reset();
    m_expanding = false;
    if (!m_pendingExpansions.empty()) {
        startNextExpansion();
        return;
    }
    // When no snippet got onto the clipboard, it still holds the user's content.
    if (m_replacedPasteboard && !m_savedPasteboard->restoreBackedUpItems(m_pasteboard)) {
        qCWarning(lcKeyboard) << "The clipboard could not be put back after a text expansion";
    }
    m_savedPasteboard.reset();
    m_replacedPasteboard = false;
}
