#pragma once

#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Store/Persistence.h"

#include <QUuid>

#include <memory>

// A fresh migrated in-memory database of its own for one test.
inline std::shared_ptr<DatabaseQueue> makeTestDatabase()
{
    auto db = DatabaseQueue::openSharedMemory(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128));
    Persistence::migrator().migrate(*db);
    return db;
}
