#include "Core/BackgroundPool.h"

#include "Core/ProcessInstance.h"

#include <QThread>

BackgroundPool::BackgroundPool()
{
    setObjectName(QStringLiteral("quorvane-background"));
    setMaxThreadCount(QThread::idealThreadCount());
}

BackgroundPool& BackgroundPool::shared()
{
    return ProcessInstance<BackgroundPool>::get();
}
