#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"

#include <functional>

// Answers what the test set: everything offered, by default. Counts the questions.
class FakeAccessibilityProbe final : public AccessibilityProbe {
public:
    KeyboardAccessReport keyboardAccess() const override
    {
        ++m_queries;
        return m_report;
    }
    void setChangeHandler(std::function<void()> changed) override { m_changed = std::move(changed); }

    // Every extension offered, or a display that offers none.
    void setTrusted(bool trusted) { m_report = { true, trusted, trusted, trusted }; }
    void setReport(const KeyboardAccessReport& report) { m_report = report; }
    int queries() const { return m_queries; }

    // What the real probe does when its display goes away: tells the watcher, which asks again.
    void announceChange() const
    {
        if (m_changed) {
            m_changed();
        }
    }
    bool isWatched() const { return bool(m_changed); }

private:
    KeyboardAccessReport m_report{ true, true, true, true };
    mutable int m_queries = 0;
    std::function<void()> m_changed;
};
