#pragma once

#include "MainWindow/History/HistoryAction.h"
#include "MainWindow/ToolbarItem.h"
#include "Store/History/History.h"

#include <QList>

// When the history list's actions and toolbar items apply. Pure functions of the histories acted on; any
// thread.

// What the decisions need besides the histories.
struct HistoryActionAvailability {
    bool hasOpenWithMenu = false; // the desktop offers applications for every file of the histories
    bool canPaste = false; // a window to paste into is known
    bool canEdit = false; // an editor is installed
};

// Text, link, rich-text and colour histories have a plain-text form.
bool hasPlainTextForm(ContentType type);

// Whether the action applies to the targets (the clicked or selected histories; none: nothing applies).
//   Copy, Preview, Delete: any target. Paste: any target, with a window to paste into.
//   Copy As Plain Text: a target with a plain-text form, but not a lone colour with an empty title.
//   Open: a link or a file. Open With: the menu exists. Show In File Manager: a file. Save As: an image.
//   Edit: exactly one target with a plain-text form, not a colour with an empty title, and an editor.
//   Share: a text, link, rich text, image or file. Open Source URL: a target whose source is a web address.
//   Convert to Snippet: a target with a plain-text form.
bool historyActionApplies(
    HistoryAction action, const QList<History>& targets, const HistoryActionAvailability& availability);

// Whether a toolbar item the history list answers is enabled for the selected histories (none selected:
// every item is disabled).
//   New, Copy, Preview, Search: always. Copy As Plain Text, Edit: a history with a plain-text form (Edit also
//   needs an editor). Open: a title that is an openable link, else a file. Open With: the menu exists.
//   Show In File Manager: a file. Share: a text, link, rich text, image or file.
bool toolbarItemApplies(
    ToolbarItem item, const QList<History>& selected, const HistoryActionAvailability& availability);
