#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"
#include "Platform/Keyboard/KeyboardXcb.h"

#include <functional>
#include <memory>

class QSocketNotifier;

// Main thread only.
class X11AccessibilityProbe final : public AccessibilityProbe {
public:
    X11AccessibilityProbe();
    ~X11AccessibilityProbe() override;

    KeyboardAccessReport keyboardAccess() const override;
    // Told when the server closes the probe's connection (the display went away or was replaced):
    // while that connection lives, the server's extensions and versions cannot change.
    void setChangeHandler(std::function<void()> changed) override;

private:
    void ensureConnection() const;
    void dropConnection() const;
    void connectionReadable() const;

    // Kept between checks and watched, so that nothing needs to ask the display again and again to
    // notice that it went away; the idle program then has nothing to wake up for.
    mutable KeyboardXcb::Connection m_connection;
    mutable std::unique_ptr<QSocketNotifier> m_watch;
    std::function<void()> m_changed;
};
