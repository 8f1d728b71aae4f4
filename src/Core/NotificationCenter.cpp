#include "Core/NotificationCenter.h"

#include "Core/ProcessInstance.h"

NotificationCenter& NotificationCenter::shared()
{
    return ProcessInstance<NotificationCenter>::get();
}
