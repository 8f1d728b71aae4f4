#pragma once

#include "PasteList/PasteListServices.h"

#include <functional>

class PasteListActions;
class PasteListPasting;
class PasteListPreview;
class QAbstractItemView;
class QKeyEvent;
struct PasteListKeyCommand;

// What the keys do in the paste list (the tables are PasteListKeys): on the list and in the search field.
// Ctrl+Tab switches the filter; Ctrl+C, Ctrl+Shift+C and Delete are the row actions' keys. Main thread only.
class PasteListKeyboard final {
public:
    // What the keys ask of the list's window beyond its parts.
    struct Commands {
        std::function<void()> clearSearch;
        std::function<void()> switchFilter;
    };

    PasteListKeyboard(PasteListContext& context, PasteListPasting& pasting, PasteListPreview& preview,
        PasteListActions& actions, Commands commands);

    // Answer whether the key was the list's.
    bool handleListKey(const QKeyEvent& event);
    bool handleSearchFieldKey(const QKeyEvent& event);

    // Whether the key, pressed on the list or in the search field, acts on the rows: pastes, moves the selection,
    // previews, copies or deletes. Closing, searching, typing and switching the filter do not.
    bool actsOnRows(const QKeyEvent& event, bool inSearchField) const;

    // The selected row, -1 for none.
    static int selectedRow(const QAbstractItemView& view);
    // Selects the row alone, makes it the current row (the one a screen reader reads) and scrolls it to the
    // middle of the list.
    static void selectRow(QAbstractItemView& view, int row);
    // The next row (row 0 without a selection) or the previous one; false, with nothing changed, at the end.
    bool selectNextRow();
    bool selectPreviousRow();

private:
    bool perform(const PasteListKeyCommand& command, bool inSearchField);

    PasteListContext& m_context;
    PasteListPasting& m_pasting;
    PasteListPreview& m_preview;
    PasteListActions& m_actions;
    Commands m_commands;
};
