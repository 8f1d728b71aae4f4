#include "PasteList/PasteListHeldInput.h"

#include <QScopedValueRollback>

#include <utility>

PasteListHeldInput::PasteListHeldInput(std::function<bool()> isReading)
    : m_isReading(std::move(isReading))
{
}

bool PasteListHeldInput::holds(bool actsOnRows, const std::function<void()>& act)
{
    // What release() performs runs now: the rest held is behind it.
    if (!m_releasing && (isHolding() || (actsOnRows && m_isReading()))) {
        m_held.append(act);
        return true;
    }
    return false;
}

void PasteListHeldInput::release()
{
    if (m_releasing) {
        return;
    }
    const QScopedValueRollback releasing(m_releasing, true);
    while (!m_held.isEmpty() && !m_isReading()) {
        const std::function<void()> act = m_held.takeFirst();
        act();
    }
}
