#pragma once

#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Keyboard/PasteKeystrokeSender.h"

// Stands in for the program's paster in the tests of text expansion: the front application's paste key
// straight from the keyboard simulator (with no paste stack open, nothing else is done around it), or no
// key at all once the test says the application in front takes no paste.
class SimulatedPaste final : public PasteKeystrokeSender {
public:
    explicit SimulatedPaste(KeyboardSimulator& keyboard)
        : m_keyboard(keyboard)
    {
    }

    void setTakesNoPaste(bool takesNoPaste) { m_takesNoPaste = takesNoPaste; }

    std::optional<PasteKeystroke> preparePaste() override
    {
        return m_takesNoPaste ? std::nullopt : std::optional(m_keyboard.pasteKeystroke());
    }
    bool sendPasteKeystroke(PasteKeystroke keystroke) override { return m_keyboard.simulatePaste(keystroke); }

private:
    KeyboardSimulator& m_keyboard;
    bool m_takesNoPaste = false;
};
