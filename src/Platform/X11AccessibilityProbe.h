#pragma once

#include "Platform/AccessibilityProbe.h"

class X11AccessibilityProbe final : public AccessibilityProbe {
public:
    bool isTrusted() const override;
};
