#include "Store/Schema/InMemoryDatabase.h"

#include "Core/Logging.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Store/Schema/StoreSchema.h"

InMemoryDatabase& InMemoryDatabase::shared()
{
    return ProcessInstance<InMemoryDatabase>::get();
}

std::shared_ptr<DatabaseQueue> InMemoryDatabase::database()
{
    if (!m_database) {
        m_database = DatabaseQueue::openSharedMemory(QStringLiteral("pasteStack"), Configuration{});
        try {
            StoreSchema::migrator().migrate(*m_database);
        } catch (const std::exception& error) {
            qCWarning(lcPersistence, "Cannot prepare the paste stack database: %s", error.what());
        }
    }
    return m_database;
}
