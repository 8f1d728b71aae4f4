#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"

class X11AccessibilityProbe final : public AccessibilityProbe {
public:
    KeyboardAccessReport keyboardAccess() const override;
};
