#include "Store/Schema/InMemoryDatabase.h"

#include "Core/Logging.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Store/History/HistoryActions.h"
#include "Store/RecordQueries.h"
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

void InMemoryDatabase::deleteHistories(const Persistence& persistence, const FaviconFiles& favicons)
{
    if (!m_database) {
        return;
    }
    try {
        m_database
            ->write(
                [](Database& db) { return ::deleteHistories(db, fetchAll<History>(db, Request(History::table()))); })
            .remove(persistence, favicons);
    } catch (const std::exception& error) {
        qCWarning(lcPersistence, "Cannot delete the paste stack's histories: %s", error.what());
    }
}
