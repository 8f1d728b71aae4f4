#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"

class FakeAccessibilityProbe final : public AccessibilityProbe {
public:
    bool isTrusted() const override
    {
        ++m_queries;
        return m_trusted;
    }
    void setTrusted(bool trusted) { m_trusted = trusted; }
    int queries() const { return m_queries; }

private:
    bool m_trusted = true;
    mutable int m_queries = 0;
};
