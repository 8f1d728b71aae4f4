#include "Core/NotificationCenter.h"

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter* instance = new NotificationCenter; // lives until the process ends
    return *instance;
}
