#pragma once

#include "Platform/Keyboard/KeyMonitor.h"

// A monitor whose keys come from the test.
class FakeKeyMonitor final : public KeyMonitor {
public:
    bool start(Handler handler) override;
    void stop() override;

    bool isRunning() const { return static_cast<bool>(m_handler); }
    int startCount() const { return m_startCount; }
    void setStartResult(bool result) { m_startResult = result; }

    // Reports the key to the handler, as a typed key would be; ignored while stopped.
    void type(const KeyEvent& event);

private:
    Handler m_handler;
    int m_startCount = 0;
    bool m_startResult = true;
};
