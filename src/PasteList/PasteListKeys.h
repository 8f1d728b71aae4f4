#pragma once

class QKeyEvent;

// What a key press asks of the paste list. The tables are those of a panel driven from the keyboard while
// another program waits for the paste: digits paste a numbered row, Return the selected one, Ctrl+N and
// Ctrl+P, J and K and the arrows move, F and / go to the search field, Space previews, Escape closes.
struct PasteListKeyCommand {
    enum class Kind {
        None, // not the list's: the key goes on
        Consume, // taken, without effect
        PasteRow, // `row`, whatever its kind
        PasteSelected, // the selected row, as plain text when `plainText`
        Reveal, // the selected row's record, in the main window
        SelectNext,
        SelectPrevious,
        FocusSearch,
        QuickLook, // the selected row's preview, shown or closed
        ClearSearch,
        Close,
    };

    Kind kind = Kind::None;
    int row = -1;
    bool plainText = false;

    bool operator==(const PasteListKeyCommand&) const = default;
};

// Keys that act wherever the focus is, the search field included: Ctrl with a digit pastes its row, Ctrl+Return
// reveals the selected row.
PasteListKeyCommand keyEquivalentCommand(const QKeyEvent& event);

// Keys pressed on the list (after keyEquivalentCommand):
//   a digit, with any modifiers: paste its row;
//   Ctrl+N, Down, J: next row; Ctrl+P, Up, K: previous row (with other modifiers: consumed);
//   Return: paste the selected row, as plain text with Shift, Alt or Ctrl among the modifiers;
//   F, /: the search field (with modifiers: consumed);
//   Space without modifiers: preview; Escape: close.
PasteListKeyCommand listKeyCommand(const QKeyEvent& event);

// Keys pressed in the search field (after keyEquivalentCommand): Up and Down move the list's selection;
// Return or Enter paste the selected row (as plain text with a modifier); Escape empties the field and gives
// the keys back to the list, or, when it is empty already, closes the list. Everything else is typing.
PasteListKeyCommand searchFieldKeyCommand(const QKeyEvent& event, bool fieldIsEmpty);
