#include "Actions/FrontApplicationPaster.h"

#include "Core/Logging.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/History/HistoryActions.h"
#include "Store/Snippet/SnippetActions.h"

#include <X11/keysym.h>

FrontApplicationPaster::FrontApplicationPaster(Workspace& workspace, KeyboardSimulator& keyboard, AppHotKeys& hotKeys,
    Pasteboard& pasteboard, PermissionHelper& permission, AskForKeyboardAccess askForKeyboardAccess,
    UntakenCopies* untakenCopies, QObject* parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_keyboard(keyboard)
    , m_hotKeys(hotKeys)
    , m_pasteboard(pasteboard)
    , m_permission(permission)
    , m_askForKeyboardAccess(std::move(askForKeyboardAccess))
    , m_untakenCopies(untakenCopies)
{
    m_poll.setInterval(activationPollInterval);
    connect(&m_poll, &QTimer::timeout, this, &FrontApplicationPaster::pollTarget);
}

void FrontApplicationPaster::paste(
    AccessibilitySource source, std::optional<WindowID> target, const WriteBack& writeBack, Completion completion)
{
    const quint64 request = ++m_requests;
    if (isWaiting()) {
        m_waitingForCopies.reset();
        m_poll.stop();
        finish(PasteOutcome::Superseded);
    }
    m_completion = std::move(completion);
    m_waitingForCopies = request;
    whenCopiesTaken(this, [this, request, source, target, writeBack] {
        // A later paste has ended this one meanwhile.
        if (m_waitingForCopies == request) {
            m_waitingForCopies.reset();
            writeAndPaste(source, target, writeBack);
        }
    });
}

void FrontApplicationPaster::whenCopiesTaken(const QObject* context, std::function<void()> work)
{
    ::whenCopiesTaken(m_untakenCopies, context, std::move(work));
}

void FrontApplicationPaster::writeAndPaste(
    AccessibilitySource source, std::optional<WindowID> target, const WriteBack& writeBack)
{
    if (!writeBack || !writeBack()) {
        finish(PasteOutcome::NothingWritten);
        return;
    }
    if (!m_permission.isAccesibilityEnabled()) {
        if (m_askForKeyboardAccess) {
            m_askForKeyboardAccess(source);
        }
        finish(PasteOutcome::NoKeyboardAccess);
        return;
    }
    m_target = target;
    if (!target || m_workspace.isActiveWindow(*target)) {
        sendKeystroke();
        return;
    }
    if (!m_workspace.activateWindow(*target)) {
        qCInfo(lcInterface) << "The window to paste into is gone; pasting into the active window";
        sendKeystroke();
        return;
    }
    m_deadline = std::chrono::steady_clock::now() + activationTimeout;
    m_poll.start();
}

std::optional<PasteKeystroke> FrontApplicationPaster::preparePaste()
{
    const PasteKeystroke keystroke = m_keyboard.pasteKeystroke();
    // Shift+Insert without PRIMARY would paste whatever the user selected last, not the item.
    if (keystroke == PasteKeystroke::ShiftInsert && !m_pasteboard.offerOnPrimarySelection()) {
        qCWarning(lcKeyboard) << "PRIMARY could not be taken: the terminal in front is sent no paste key";
        return std::nullopt;
    }
    return keystroke;
}

bool FrontApplicationPaster::sendPasteKeystroke(PasteKeystroke keystroke)
{
    return withCtrlVGrabLetGo([this, keystroke] { return m_keyboard.simulatePaste(keystroke); });
}

bool FrontApplicationPaster::forwardCtrlV()
{
    return withCtrlVGrabLetGo([this] { return m_keyboard.simulateCtrlV(); });
}

bool FrontApplicationPaster::withCtrlVGrabLetGo(const std::function<bool()>& post)
{
    bool posted = false;
    const bool grabbedAgain = m_hotKeys.suspendWhile(
        XK_v, AppHotKeys::Modifiers{ AppHotKeys::Modifiers::command }, [&] { posted = post(); });
    if (!grabbedAgain) {
        qCWarning(lcKeyboard) << "Another program took Ctrl+V while the paste keystroke went out";
    }
    return posted;
}

void FrontApplicationPaster::pollTarget()
{
    if (m_workspace.isActiveWindow(*m_target)) {
        m_poll.stop();
        sendKeystroke();
    } else if (std::chrono::steady_clock::now() >= m_deadline) {
        m_poll.stop();
        qCInfo(lcInterface) << "The window to paste into was not activated in time; pasting into the active window";
        sendKeystroke();
    }
}

void FrontApplicationPaster::sendKeystroke()
{
    const std::optional<PasteKeystroke> keystroke = preparePaste();
    if (!keystroke) {
        finish(PasteOutcome::NotPastable);
        return;
    }
    finish(sendPasteKeystroke(*keystroke) ? PasteOutcome::Pasted : PasteOutcome::KeystrokeFailed);
}

void FrontApplicationPaster::finish(PasteOutcome outcome)
{
    if (outcome == PasteOutcome::KeystrokeFailed) {
        qCWarning(lcInterface) << "The paste keystroke could not be posted";
    }
    if (Completion completion = std::exchange(m_completion, {})) {
        completion(outcome);
    }
}

FrontApplicationPaster::WriteBack snippetWriteBack(const Snippet& snippet, Pasteboard& pasteboard)
{
    return [snippet, &pasteboard] { return writeTransientSnippets(pasteboard, { snippet }); };
}

FrontApplicationPaster::WriteBack snippetPlainTextWriteBack(const Snippet& snippet, Pasteboard& pasteboard)
{
    return [snippet, &pasteboard] { return writeSnippetsAsPlainText(pasteboard, { snippet }); };
}
