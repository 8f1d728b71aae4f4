#pragma once

// Whether synthetic keys and the key monitor can work on this display. X11 has no permission
// prompt: it is a matter of the extensions the display offers.
class AccessibilityProbe {
public:
    virtual ~AccessibilityProbe() = default;

    // True when the display offers what posting keys (XTest) and watching keys (XInput 2.2)
    // need; false without a display or on a non-X11 platform.
    virtual bool isTrusted() const = 0;
};
