#pragma once

#include "MainWindow/ToolbarItem.h"
#include "SharedValues/ObservationToken.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QMenu;

// The main window's toolbar: the items the user arranged (the default arrangement until then), kept in the
// setting "mainToolbarItems". Its context menu shows or hides each item and restores the default. The item
// "new" opens a menu of New Snippet and New Folder, "openWith" and "share" open the menus their handlers fill
// as they open, "search" is the search field; the others send their item to `trigger`. Items are validated
// through `validate`. Main thread only.
class MainToolbar final : public QToolBar {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(ToolbarItem)> trigger = {};
        std::function<bool(ToolbarItem)> validate = {};
        // Fills the Open With menu as it opens, at once or when its items are found (fillMenu, showMenuLoading).
        std::function<void(QMenu& holder)> fillOpenWithMenu = {};
        // Fills the share menu as it opens, in the same way.
        std::function<void(QMenu& holder)> fillShareMenu = {};
        std::function<void()> newSnippet = {};
        std::function<void()> newFolder = {};
        std::function<void(const QString&)> searchTextChanged = {};
        // A search field was made (the toolbar makes a new one when its items are arranged again).
        std::function<void(QLineEdit&)> searchFieldMade = {};
    };

    // Spacers besides the items. The separator tracks the sidebar: a flexible space before it takes the width
    // that puts the separator over the sidebar's right edge, so the items before it stand over the sidebar.
    static inline const QString flexibleSpace = QStringLiteral("flexibleSpace");
    static inline const QString space = QStringLiteral("space");
    static inline const QString sidebarTrackingSeparator = QStringLiteral("separator");

    explicit MainToolbar(Handlers handlers, QWidget* parent = nullptr);
    ~MainToolbar() override;

    // The arrangement a new user sees; every identifier an arrangement may hold.
    static QStringList defaultItemIdentifiers();
    static QStringList allowedItemIdentifiers();
    // The arrangement saved (the default when none was), unknown identifiers left out.
    static QStringList savedItemIdentifiers();

    // The item's action while the item is in the toolbar; null otherwise.
    QAction* itemAction(ToolbarItem item) const;
    // The search field while the search item is in the toolbar.
    QLineEdit* searchField() const { return m_searchField; }

    // The sidebar whose right edge the tracking separator follows (not owned).
    void trackSidebar(QWidget* sidebar);
    // The separator's widget while the arrangement has one; for tests.
    QWidget* trackingSeparatorWidget() const;

    // Validates every item now.
    void validate();

    // Shows or hides an item, saving the arrangement.
    void setItemShown(ToolbarItem item, bool shown);
    void restoreDefaultItems();
    // The menu of the toolbar's context menu.
    std::unique_ptr<QMenu> makeCustomizationMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(const QStringList& identifiers);
    void addItem(ToolbarItem item);
    // An item whose menu `fill` fills each time it opens.
    void addMenuItem(ToolbarItem item, std::function<void(QMenu& holder)> fill);
    void saveItems(const QStringList& identifiers);
    // Sizes the space before the tracking separator after the sidebar's width (once the layout has settled).
    void alignWithSidebar();

    QPointer<QWidget> m_sidebar;
    QPointer<QWidget> m_trackingSpace;
    QAction* m_trackingSeparator = nullptr;
    QTimer m_alignTimer;

    Handlers m_handlers;
    QStringList m_identifiers;
    QHash<ToolbarItem, QAction*> m_actions;
    QPointer<QLineEdit> m_searchField;
    std::unique_ptr<QMenu> m_newMenu;
    // The menus of "openWith" and "share", filled when they open.
    QHash<ToolbarItem, QMenu*> m_holders;
    std::unique_ptr<QMenu> m_customizationMenu;
    ObservationToken m_arrangementObservation;
};
