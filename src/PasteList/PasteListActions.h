#pragma once

#include "PasteList/PasteListAction.h"
#include "PasteList/PasteListServices.h"
#include "Widgets/MenuTargets.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ActionValidation;
class OpenItemLookup;
class OpenWithMenuLoader;
class PasteListPasting;
class QAction;
class QKeyEvent;
class QMenu;

// The row actions of the paste list: its context menu (Paste, Paste As Plain Text, Open, Open With, Show In
// File Manager, Preview, Share, Open Source URL, Delete), the keys that copy and delete, and what each does.
// The menu shows only the items that apply to the records it would act on: the row it was opened on alone
// when that row is not selected, else the selection, taken as it opens and held by identity while rows come or
// go (MenuTargets). Main thread only.
class PasteListActions final : public QObject {
    Q_OBJECT

public:
    // `togglePreview` shows or closes a row's preview, and answers whether one is on its way.
    PasteListActions(PasteListContext& context, PasteListPasting& pasting, std::function<bool(int row)> togglePreview,
        QObject* parent = nullptr);
    ~PasteListActions() override;

    QMenu& menu() const { return *m_menu; }
    // The context menu's item of an action.
    QAction* action(PasteListAction action) const;

    // Shows the menu for a row (-1: no row, the selection is acted on), without waiting for it to close.
    void popUp(int row, const QPoint& globalPosition);

    // As a menu opened on that row does, its records taken now, until called again with -1.
    void setClickedRow(int row);
    // The row the row actions act on: the clicked record's row (-1 when it is no longer listed), else the
    // selected one; -1 for none.
    int currentRow() const;

    struct Targets {
        QList<History> histories;
        QList<Snippet> snippets;
    };
    // The records an action acts on (see the class comment). Records the selected row as the one to select
    // again after a delete.
    Targets targets();

    // Shows, hides, retitles the items as the targets call for; answers whether the item is enabled.
    bool validate(QAction& action);

    // The keys of the list that run actions: Ctrl+C copies, Ctrl+Shift+C copies as plain text, Delete deletes.
    // Answers whether the key was one of them.
    bool handleKey(const QKeyEvent& event);

    // The actions.
    void paste();
    void pasteAsPlainText();
    void copy();
    void copyAsPlainText();
    void open();
    void showInFinder();
    void openSourceURL();
    void share();
    void deleteContent();
    void quickLook();

private:
    void makeMenu();
    bool validateRowAction(QAction& item, HistoryVerb verb, const Targets& targets);
    void copyHistories(bool plainText);
    // Each menu names the Open item's application and looks up Open With's applications afresh.
    void forgetLookUps();
    // The histories among the targets, without recording anything.
    QList<History> targetHistories() const;
    // The rows of the records an action acts on: those a menu holds that are still listed, else the selection.
    QList<int> targetRows(const QList<int>& selected) const;
    void takeMenuTargets(int clickedRow);
    QRect currentRowGlobalRect() const;

    PasteListContext& m_context;
    PasteListPasting& m_pasting;
    std::function<bool(int row)> m_togglePreview;
    std::unique_ptr<QMenu> m_menu;
    // Filled by m_openWith as it opens.
    std::unique_ptr<QMenu> m_openWithMenu;
    OpenItemLookup* m_openItem = nullptr;
    OpenWithMenuLoader* m_openWith = nullptr;
    // Whether the last lookup of Open With's applications found any, and for which histories; none while it runs.
    struct Found {
        QList<QUuid> ids;
        bool any = false;
    };
    std::optional<Found> m_offersApplications;
    std::unique_ptr<QMenu> m_shareMenu;
    // Numbers the shares asked for: only the last one's menu opens.
    quint64 m_shareRequest = 0;
    ActionValidation* m_validation = nullptr;
    // The ids of the records the context menu acts on while it shows and its chosen item runs.
    MenuTargets<QUuid> m_menuTargets;
};
