#include "Platform/Keyboard/FakeKeyEventPoster.h"

bool FakeKeyEventPoster::postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers)
{
    m_posted.push_back({ keysym, modifiers });
    if (m_onPost) {
        m_onPost(m_posted.back());
    }
    return !m_failing;
}
