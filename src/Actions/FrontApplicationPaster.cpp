#include "Actions/FrontApplicationPaster.h"

#include "Core/Logging.h"
#include "KeypressMonitor/KeyboardSimulator.h"
#include "Permissions/PermissionHelper.h"
#include "Store/History/HistoryActions.h"
#include "Store/Snippet/SnippetActions.h"

FrontApplicationPaster::FrontApplicationPaster(Workspace& workspace, KeyboardSimulator& keyboard,
    PermissionHelper& permission, std::function<void()> showKeyboardAccessRequired, QObject* parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_keyboard(keyboard)
    , m_permission(permission)
    , m_showKeyboardAccessRequired(std::move(showKeyboardAccessRequired))
{
    m_poll.setInterval(activationPollInterval);
    connect(&m_poll, &QTimer::timeout, this, &FrontApplicationPaster::pollTarget);
}

void FrontApplicationPaster::paste(std::optional<WindowID> target, const WriteBack& writeBack, Completion completion)
{
    if (isWaiting()) {
        m_poll.stop();
        finish(PasteOutcome::Superseded);
    }
    m_completion = std::move(completion);
    if (!writeBack || !writeBack()) {
        finish(PasteOutcome::NothingWritten);
        return;
    }
    if (!m_permission.isAccesibilityEnabled()) {
        if (m_showKeyboardAccessRequired) {
            m_showKeyboardAccessRequired();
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
    finish(m_keyboard.simulatePaste() ? PasteOutcome::Pasted : PasteOutcome::KeystrokeFailed);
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

FrontApplicationPaster::WriteBack historyWriteBack(
    DatabaseWriter& writer, const History& history, Pasteboard& pasteboard, const Persistence& persistence)
{
    return [&writer, history, &pasteboard, &persistence] {
        return copyToPasteboard(writer, { history }, pasteboard, persistence);
    };
}

FrontApplicationPaster::WriteBack historyPlainTextWriteBack(
    DatabaseWriter& writer, const History& history, Pasteboard& pasteboard, const Persistence& persistence)
{
    return [&writer, history, &pasteboard, &persistence] {
        return copyAsPlainText(writer, { history }, pasteboard, persistence);
    };
}

FrontApplicationPaster::WriteBack snippetWriteBack(const Snippet& snippet, Pasteboard& pasteboard)
{
    return [snippet, &pasteboard] { return writeTransientSnippets(pasteboard, { snippet }); };
}

FrontApplicationPaster::WriteBack snippetPlainTextWriteBack(const Snippet& snippet, Pasteboard& pasteboard)
{
    return [snippet, &pasteboard] { return writeSnippetsAsPlainText(pasteboard, { snippet }); };
}
