#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"
#include "Platform/Keyboard/KeyboardXcb.h"

// Main thread only.
class X11AccessibilityProbe final : public AccessibilityProbe {
public:
    KeyboardAccessReport keyboardAccess() const override;

private:
    // Kept between checks: the report is asked for every few seconds, and a new connection each time (its
    // setup and three extension queries) was most of what the idle program spent.
    mutable KeyboardXcb::Connection m_connection;
};
