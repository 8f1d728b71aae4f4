#pragma once

#include "Database/DatabaseObservation.h"
#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/History/HistoryListVerbs.h"
#include "MainWindow/ToolbarItem.h"
#include "Platform/Desktop/OpenWith.h"
#include "Store/Folder/Folder.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ActionValidation;
class HistoryActionPerformer;
class HistoryListTargets;
class HistoryTableView;
class OpenItemLookup;
class OpenWithMenuLoader;
class QAction;
class QMenu;
class QPoint;

// The menus of the main window's history list and the validation of every item that acts on its histories: the
// context menu (its items hidden where they do not apply, Open titled after the default application, the Open
// With and Convert to Snippet submenus attached), the items of the menu bar and toolbar, and the Open With and
// share menus of the selection. Validation reads nothing: it decides on the traits the list's entries hold
// (HistoryListTargets); what needs the histories themselves (the Open With applications, the Open item's
// application) is read off the interface thread as the menus open, and their items are filled when it is
// known. The folders of Convert to Snippet are observed. Main thread only.
class HistoryListMenus final : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // An item of the context menu was chosen.
        std::function<void(HistoryVerb)> perform;
        // A folder of Convert to Snippet was chosen.
        std::function<void(const std::optional<QUuid>& folderID)> convertToSnippets;
    };

    HistoryListMenus(const HistoryListServices& services, HistoryTableView& table, HistoryListTargets& targets,
        HistoryActionPerformer& performer, Handlers handlers, QObject* parent = nullptr);
    ~HistoryListMenus() override;

    QMenu* contextMenu() const { return m_contextMenu.get(); }
    // Opens the context menu at that point of the table's viewport, for the row there (none: the selection).
    void showContextMenu(const QPoint& viewportPosition);
    // Opens the share menu of the histories, once what they share is read off the interface thread, below the
    // row of the anchor (not listed: at the list's corner); no menu when there is nothing to share. A share
    // menu asked for later replaces it.
    void showShareMenu(const QList<QUuid>& targets, const QUuid& anchor);

    // Menu validation for the context menu and any other item carrying an action's identifier.
    bool validateAction(QAction& action);
    // Toolbar validation for the items the list answers.
    bool validateToolbarItem(ToolbarItem item);
    // Fills the holder, as it opens, with the Open With menu for the selected histories: "Loading…" until their
    // applications are found off the interface thread (see OpenWithMenuLoader).
    void loadOpenWithMenuForSelection(QMenu& holder);
    // Fills the holder, as it opens, with the share menu for the selected histories: "Loading…" until what they
    // share is read off the interface thread, "Nothing Available" when there is nothing.
    void loadShareMenuForSelection(QMenu& holder);

private:
    // What a menu or toolbar item's verb needs besides the targets' traits.
    HistoryVerbConditions conditions(const QList<HistoryTraits>& targets) const;
    // The Open context item for its one target: "Open With" and the application when it is known, else "Open".
    OpenWith::OpenItem openItem(QAction& action);
    std::unique_ptr<QMenu> makeFolderMenu();

    HistoryListServices m_services;
    HistoryTableView& m_table;
    HistoryListTargets& m_targets;
    HistoryActionPerformer& m_performer;
    Handlers m_handlers;
    std::unique_ptr<QMenu> m_contextMenu;
    ActionValidation* m_validation = nullptr;
    // The Open With submenu, filled with the targets' applications each time it opens, and the look-ups of the
    // targets' and of the selection's applications.
    std::unique_ptr<QMenu> m_openWithMenu;
    OpenWithMenuLoader* m_contextOpenWith = nullptr;
    OpenWithMenuLoader* m_selectionOpenWith = nullptr;
    // The application of the one target the Open context item is titled for.
    OpenItemLookup* m_openItem = nullptr;
    // The menus a validation attached to items, or a share menu shown (kept while they may show).
    std::unique_ptr<QMenu> m_shareMenu;
    // Numbers the share menus asked for: only the latest is shown.
    quint64 m_shareRequest = 0;
    std::unique_ptr<QMenu> m_folderMenu;
    DatabaseObservation m_folderQuery;
    QList<Folder> m_folders;
};
