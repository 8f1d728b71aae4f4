#pragma once

#include "Store/History/HistoryTraits.h"

#include <QList>
#include <QString>

// What can be done to histories, whichever list shows them. A window offers some of these, in its own order
// and under its own identifiers: the main window lists them (MainWindow/History/HistoryListVerbs), the paste
// list, the paste stack and the recent histories name them as PasteListAction and PasteStackAction.
enum class HistoryVerb {
    Copy,
    Paste,
    CopyAsPlainText,
    PasteAsPlainText,
    Open,
    OpenWith,
    ShowInFinder,
    QuickLook,
    SaveAs,
    Edit,
    Share,
    OpenSourceURL,
    ConvertToSnippet,
    Delete,
};

// The translated title ("Save As…" and "Edit…" end in an ellipsis) and the symbol of its icon (see symbolIcon).
QString historyVerbTitle(HistoryVerb verb);
QString historyVerbSymbol(HistoryVerb verb);

// What deciding whether a verb applies needs besides the histories.
struct HistoryVerbConditions {
    bool canPaste = true; // a window to paste into is known
    bool canEdit = false; // an editor is installed
    bool hasOpenWithMenu = false; // the desktop offers other applications for every file of the histories
};

// A toolbar button decides on the selection by looser rules than a menu item (see below).
enum class HistoryVerbPlace { Menu, Toolbar };

// Whether the verb applies to the targets, the histories it would act on (none: nothing applies).
//   Copy, Preview, Delete: any target. Paste: any target, with a window to paste into.
//   Paste As Plain Text: a target with a plain-text form (hasPlainTextForm).
//   Copy As Plain Text: the same, but not a lone colour without a title.
//   Open: a link or a file. Open With: the desktop offers applications. Show In File Manager: a file.
//   Save As: an image. Edit: one target with plain text, and an editor.
//   Share: a text, link, rich text, image or file. Open Source URL: a target copied from a web page.
//   Convert to Snippet: a target with a plain-text form.
// On the toolbar: Copy As Plain Text needs a target with a plain-text form; Open a target whose title is a
// link, else a file; Edit an editor and any target with a plain-text form.
bool historyVerbApplies(HistoryVerb verb, const QList<HistoryTraits>& targets, const HistoryVerbConditions& conditions,
    HistoryVerbPlace place = HistoryVerbPlace::Menu);
