#pragma once

#include "SharedValues/Shared.h"

// Writes a window's visibility flag only when it changes: every write re-runs the observations
// that read the flag, and a window reports the same state more than once (shown, then activated).
inline void updateVisibilityFlag(const SharedKey<bool>& key, bool visible)
{
    const Shared<bool> flag(key);
    if (flag.get() != visible) {
        flag.set(visible);
    }
}
