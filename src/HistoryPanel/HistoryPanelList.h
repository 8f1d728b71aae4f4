#pragma once

#include "HistoryPanel/HistoryPanelActions.h"
#include "HistoryPanel/HistoryRowDelegate.h"
#include "HistoryPanel/PasteStackAction.h"
#include "Widgets/MenuTargets.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>

class ActionValidation;
class Desktop;
class FaviconFiles;
class FrontApplicationPaster;
class HistoryPreviewPresenter;
class HistoryRowModel;
class MouseSelectionTableView;
class OpenItemLookup;
class Pasteboard;
class Persistence;
class QMenu;
class QWidget;

// The list of histories in the paste stack and in the recent-histories panel, with what its rows do: a
// plain click pastes the row into the window the user is typing in, Alt+click its plain text, Ctrl+ and
// Shift+click only select; the context menu's items (PasteStackAction) act on the histories under the click as
// the menu opened (the clicked row, or the selection it is part of), whatever rows come or go while it shows;
// the preview moves with clicks while it is shown. Main thread only.
class HistoryPanelList final : public QObject {
    Q_OBJECT

public:
    using DatabaseSource = HistoryPanelActions::DatabaseSource;

    struct Services {
        Pasteboard& pasteboard;
        Desktop& desktop;
        FrontApplicationPaster& paster;
        const Persistence& persistence;
        const FaviconFiles& favicons;
    };

    struct Options {
        // Which panel the list is in, for the keyboard-access window's wording.
        AccessibilitySource panel = AccessibilitySource::PasteStack;
        HistoryRowStyle style;
        bool numbered = false;
        // The paste stack: what was pasted leaves the list and its database.
        bool removesPasted = false;
        // The recent histories: a click that pastes leaves no row selected.
        bool deselectsAfterPaste = false;
        // The paste stack: closing the preview for good leaves no row selected.
        bool deselectsWhenPreviewCloses = false;
    };

    // Every service must outlive the list. The table is made as a child of `parent`.
    HistoryPanelList(DatabaseSource database, const Services& services, const Options& options, QWidget* parent);
    ~HistoryPanelList() override;

    MouseSelectionTableView& table() { return *m_table; }
    HistoryRowModel& model() { return *m_model; }
    HistoryPanelActions& actions() { return m_actions; }
    HistoryPreviewPresenter& preview() { return *m_preview; }
    QMenu& contextMenu() { return *m_contextMenu; }

    // Shows the histories from the database in this order. Histories this list deleted stay out until the
    // database no longer lists them, so a late delivery cannot bring them back.
    void applyHistories(const QList<History>& histories);
    // The histories shown, in row order.
    QList<History> histories() const;

    QList<History> selectedHistories() const;
    // The clicked row's history alone when it is outside the selection, else the selection (see
    // clickedOrSelectedRows); -1: no row was clicked.
    QList<History> clickedOrSelectedHistories(int clickedRow) const;

    // The click on a row, with the modifiers held (see the class comment).
    void clickRow(int row, Qt::KeyboardModifiers modifiers);
    // Runs a context-menu item's verb on the histories a menu opened on that row (-1: on no row) acts on now.
    void perform(HistoryVerb verb, int clickedRow);
    // Pastes the histories; `done` says whether they were pasted. With removesPasted, what was pasted is
    // deleted afterwards.
    void paste(const QList<History>& histories, bool plainText, const std::function<void(bool)>& done = {});
    // Deletes the histories from the database and takes them off the list at once.
    void remove(const QList<History>& histories);

    // Opens the context menu for the row at a viewport position (none there: every item hidden).
    void showContextMenu(const QPoint& viewportPosition);
    // Takes the histories a menu opened on `clickedRow` acts on, and shows or hides the menu's items for them.
    void validateContextMenu(int clickedRow);

private:
    void setUpTable(const Options& options);
    void showAfterRemoval();
    // Those of the histories the database still lists for the panel, as it lists them: one deleted meanwhile
    // is no target any more.
    QList<History> stillListed(const QList<History>& histories) const;
    // The verb on these histories; Preview shows the row of `previewed` (none: the first selected row).
    void act(HistoryVerb verb, const QList<History>& targets, const std::optional<History>& previewed);

    MouseSelectionTableView* m_table;
    HistoryRowModel* m_model;
    HistoryRowDelegate* m_delegate;
    HistoryPanelActions m_actions;
    DatabaseSource m_database;
    // Names the Open item's application off the interface thread.
    OpenItemLookup* m_openItem;
    std::unique_ptr<HistoryPreviewPresenter> m_preview;
    std::unique_ptr<QMenu> m_contextMenu;
    bool m_removesPasted;
    bool m_deselectsAfterPaste;
    // What the context menu acts on while it shows and its chosen item runs.
    MenuTargets<History> m_menuTargets;
    QList<History> m_delivered;
    QSet<QUuid> m_removed;
};
