#pragma once

#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Keyboard/PasteKeystrokeSender.h"

// Stands in for the program's paster in the tests of text expansion: the paste keystroke straight from the
// keyboard simulator (with no paste stack open, nothing else is done around it).
class SimulatedPaste final : public PasteKeystrokeSender {
public:
    explicit SimulatedPaste(KeyboardSimulator& keyboard)
        : m_keyboard(keyboard)
    {
    }

    bool sendPasteKeystroke() override { return m_keyboard.simulatePaste(); }

private:
    KeyboardSimulator& m_keyboard;
};
