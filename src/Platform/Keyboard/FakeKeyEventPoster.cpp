#include "Platform/Keyboard/FakeKeyEventPoster.h"

bool FakeKeyEventPoster::postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers)
{
    m_posted.push_back({ keysym, modifiers });
    return !m_failing;
}
