#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"

// Answers what the test set: everything offered, by default. Counts the questions.
class FakeAccessibilityProbe final : public AccessibilityProbe {
public:
    KeyboardAccessReport keyboardAccess() const override
    {
        ++m_queries;
        return m_report;
    }
    // Every extension offered, or a display that offers none.
    void setTrusted(bool trusted) { m_report = { true, trusted, trusted, trusted }; }
    void setReport(const KeyboardAccessReport& report) { m_report = report; }
    int queries() const { return m_queries; }

private:
    KeyboardAccessReport m_report{ true, true, true, true };
    mutable int m_queries = 0;
};
