#include "Platform/Keyboard/FakeKeyMonitor.h"

bool FakeKeyMonitor::start(Handler handler)
{
    ++m_startCount;
    m_handler = m_startResult ? std::move(handler) : Handler();
    return m_startResult;
}

void FakeKeyMonitor::stop()
{
    m_handler = {};
}

void FakeKeyMonitor::type(const KeyEvent& event)
{
    if (m_handler) {
        const Handler handler = m_handler;
        handler(event);
    }
}
