#pragma once

#include "Actions/ActionAlert.h"
#include "PasteList/PasteListModel.h"

#include <QUrl>

#include <functional>
#include <memory>

class DatabaseWriter;
class Desktop;
class FaviconFiles;
class FrontApplicationPaster;
class Pasteboard;
class PasteListPanel;
class Persistence;
class Workspace;

// What the paste list works through, handed in by the window owner. Every reference outlives the list.
struct PasteListServices {
    std::shared_ptr<DatabaseWriter> database; // none: the list is empty
    const Persistence& persistence; // the asset files of the histories written back, shared or deleted
    const FaviconFiles& favicons; // the favicon files of deleted histories
    Pasteboard& pasteboard;
    Workspace& workspace;
    Desktop& desktop;
    FrontApplicationPaster& paster; // the program's paster
    // Hands a quorvane: link to the program, as opening it would: the main window selects the record.
    std::function<void(const QUrl&)> openOwnLink;
    PasteListModel::AppIconLookup appIcon;
    // Where the rows' images come from; the database is filled in by the list.
    PasteRowArtwork::Sources artwork;
    ActionAlert alert = showActionAlert;
};

// How the panel closes: giving the keyboard back to the window the user was in (Escape, the toggle, a copy),
// or leaving it to what comes next (a paste activates that window itself; opening or revealing brings up
// another).
enum class PanelClosing { ReturnFocus, LeaveFocus };

// The flags the parts of the list set for one another.
struct PasteListState {
    // The next refresh selects lastSelectedRow again (after a delete or a new sort order) instead of keeping
    // or resetting the selection.
    bool animatingDifference = false;
    int lastSelectedRow = 0;
    // Hovering selects nothing: for a moment after a delete, and while a preview opens.
    bool isPasteListAnimating = false;
    bool previewPopoverIsAnimating = false;
};

// What the parts of the paste list share once its panel exists.
struct PasteListContext {
    PasteListPanel& panel;
    PasteListModel& model;
    std::shared_ptr<DatabaseWriter> database; // never null
    PasteListServices& services;
    FrontApplicationPaster& paster;
    PasteListState& state;
    // Writes false to the list's visibility, which hides the panel at once.
    std::function<void(PanelClosing)> close;
};
