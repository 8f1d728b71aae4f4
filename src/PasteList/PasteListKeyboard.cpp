#include "PasteList/PasteListKeyboard.h"

#include "PasteList/PasteListActions.h"
#include "PasteList/PasteListKeys.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListPreview.h"
#include "PasteList/PasteListView.h"
#include "Widgets/ActionTargets.h"
#include "Widgets/ViewExtensions.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isSwitchFilterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Tab && event.modifiers() == Qt::ControlModifier;
}

} // namespace

PasteListKeyboard::PasteListKeyboard(PasteListContext& context, PasteListPasting& pasting, PasteListPreview& preview,
    PasteListActions& actions, Commands commands)
    : m_context(context)
    , m_pasting(pasting)
    , m_preview(preview)
    , m_actions(actions)
    , m_commands(std::move(commands))
{
}

int PasteListKeyboard::selectedRow(const QAbstractItemView& view)
{
    const QList<int> rows = selectedRows(view);
    return rows.isEmpty() ? -1 : rows.first();
}

void PasteListKeyboard::selectRow(QAbstractItemView& view, int row)
{
    selectRowsAndCenter(&view, { row }, false);
    view.selectionModel()->setCurrentIndex(view.model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

bool PasteListKeyboard::selectNextRow()
{
    PasteListView& view = *m_context.panel.listView();
    const int selected = selectedRow(view);
    if (selected >= m_context.model.rowCount() - 1) {
        return false;
    }
    selectRow(view, selected + 1);
    return true;
}

bool PasteListKeyboard::selectPreviousRow()
{
    PasteListView& view = *m_context.panel.listView();
    const int selected = selectedRow(view);
    if (selected < 1) {
        return false;
    }
    selectRow(view, selected - 1);
    return true;
}

bool PasteListKeyboard::handleListKey(const QKeyEvent& event)
{
    PasteListKeyCommand command = keyEquivalentCommand(event);
    if (command.kind == PasteListKeyCommand::Kind::None) {
        command = listKeyCommand(event);
    }
    if (command.kind != PasteListKeyCommand::Kind::None) {
        return perform(command, false);
    }
    if (isSwitchFilterKey(event)) {
        m_commands.switchFilter();
        return true;
    }
    return m_actions.handleKey(event);
}

bool PasteListKeyboard::handleSearchFieldKey(const QKeyEvent& event)
{
    PasteListKeyCommand command = keyEquivalentCommand(event);
    if (command.kind == PasteListKeyCommand::Kind::None) {
        command = searchFieldKeyCommand(event, m_context.panel.searchField()->text().isEmpty());
    }
    if (command.kind == PasteListKeyCommand::Kind::None && isSwitchFilterKey(event)) {
        m_commands.switchFilter();
        return true;
    }
    return perform(command, true);
}

bool PasteListKeyboard::actsOnRows(const QKeyEvent& event, bool inSearchField) const
{
    using Kind = PasteListKeyCommand::Kind;
    PasteListKeyCommand command = keyEquivalentCommand(event);
    if (command.kind == Kind::None) {
        command = inSearchField ? searchFieldKeyCommand(event, m_context.panel.searchField()->text().isEmpty())
                                : listKeyCommand(event);
    }
    switch (command.kind) {
    case Kind::None:
        // On the list, the row actions' keys and the list's own moves (pages, ends); in the field, typing.
        return !inSearchField && !isSwitchFilterKey(event);
    case Kind::Consume:
    case Kind::FocusSearch:
    case Kind::ClearSearch:
    case Kind::Close:
        return false;
    case Kind::PasteRow:
    case Kind::PasteSelected:
    case Kind::Reveal:
    case Kind::SelectNext:
    case Kind::SelectPrevious:
    case Kind::QuickLook:
        return true;
    }
    return true;
}

// Moving past either end of the list is left to the search field (where Up and Down move the cursor) but taken
// on the list.
bool PasteListKeyboard::perform(const PasteListKeyCommand& command, bool inSearchField)
{
    using Kind = PasteListKeyCommand::Kind;
    const int selected = selectedRow(*m_context.panel.listView());
    switch (command.kind) {
    case Kind::None:
        return false;
    case Kind::Consume:
        return true;
    case Kind::PasteRow:
        m_pasting.pasteItem(command.row);
        return true;
    case Kind::PasteSelected:
        m_pasting.pasteSelectedItem(selected, command.plainText);
        return true;
    case Kind::Reveal:
        m_pasting.revealItemInMainWindow(selected);
        return true;
    case Kind::SelectNext:
        return selectNextRow() || !inSearchField;
    case Kind::SelectPrevious:
        return selectPreviousRow() || !inSearchField;
    case Kind::FocusSearch:
        m_context.panel.searchField()->setFocus();
        return true;
    case Kind::QuickLook:
        m_preview.toggle(m_actions.currentRow());
        return true;
    case Kind::ClearSearch:
        m_commands.clearSearch();
        // Typing is over: the keys are the list's again (Space previews, digits paste).
        m_context.panel.listView()->setFocus(Qt::OtherFocusReason);
        return true;
    case Kind::Close:
        m_context.close(PanelClosing::ReturnFocus);
        return true;
    }
    return false;
}
