#pragma once

#include "PasteList/PasteListServices.h"

#include "Platform/Workspace/Workspace.h"

#include <QList>

#include <functional>
#include <optional>

// Pasting a row into the window the user was in, and revealing a row's record in the main window. A paste
// closes the panel, writes the row back to the pasteboard (marked transient, so it is not recorded again) and
// has FrontApplicationPaster re-activate that window and send the paste keystroke, only after a write that
// succeeded. A history's rows and files are read on a worker first (pasteHistories). A row index without an item (-1
// for no selection) does nothing. Main thread only.
class PasteListPasting final {
public:
    // `recordSnippetUse` records a paste of a snippet (PasteListNewestContents::snippetUseRecorder).
    PasteListPasting(PasteListContext& context, std::function<void(const Snippet&)> recordSnippetUse);

    // Every stored representation of a history; a snippet with its rich text and plain text. A snippet is
    // marked used once it has been written. False when the row has no item.
    bool pasteItem(int row);
    // A history's plain text (nothing to paste for images, files and data: the panel only closes); a snippet's
    // plain text.
    bool pasteItemAsPlainText(int row);
    bool pasteSelectedItem(int selectedRow, bool asPlainText);
    // The plain text of the histories the context menu targets.
    bool pasteHistoriesAsPlainText(const QList<History>& histories);

    // Closes the panel and has the main window select the row's record. No pasteboard write, no keystroke.
    void revealItemInMainWindow(int row);

    // A click on a row, after it was selected: Ctrl alone reveals it, Shift or Alt (with or without Ctrl)
    // paste it as plain text, no modifier pastes it.
    void didClickRow(int row, Qt::KeyboardModifiers modifiers);

private:
    bool paste(int row, bool asPlainText);
    // Their rows and asset files are read on a worker; the paste follows when they are back.
    void pasteHistories(const QList<History>& histories, bool asPlainText, std::optional<WindowID> target);

    PasteListContext& m_context;
    std::function<void(const Snippet&)> m_recordSnippetUse;
};
