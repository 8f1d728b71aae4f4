#pragma once

// The key that makes the application in front paste the clipboard.
enum class PasteKeystroke {
    ControlV, // most applications
    ControlShiftV, // terminal emulators, where Ctrl+V is a key of the program running inside
    // XTerm and its kin bind no clipboard key: Shift+Insert pastes PRIMARY, which the paste must own first,
    // with what it put on the clipboard.
    ShiftInsert,
};
