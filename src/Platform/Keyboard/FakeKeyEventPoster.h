#pragma once

#include "Platform/Keyboard/KeyEventPoster.h"

#include <functional>
#include <vector>

// Records every key press it is asked to post; posts nothing.
class FakeKeyEventPoster final : public KeyEventPoster {
public:
    struct Press {
        quint32 keysym;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Press&) const = default;
    };

    bool postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers) override;

    const std::vector<Press>& posted() const { return m_posted; }
    void clear() { m_posted.clear(); }

    // While failing, presses are still recorded but reported as not posted.
    void setFailing(bool failing) { m_failing = failing; }

    // Runs for every press as it is posted, so that a test can look at the desktop at that moment (whether a
    // grab would have caught the key).
    void setOnPost(std::function<void(const Press&)> onPost) { m_onPost = std::move(onPost); }

private:
    std::vector<Press> m_posted;
    bool m_failing = false;
    std::function<void(const Press&)> m_onPost;
};
