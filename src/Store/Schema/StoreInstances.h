#pragma once

#include "Core/ProcessInstance.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/Schema/InMemoryDatabase.h"

#include <QString>

// The store's process-wide objects over one data folder: the persistence with its database and asset
// files (and the images written to share histories, in the folder given), the favicon files and the paste
// stack's in-memory database. While this lives they are the ones the shared accessors (Persistence::shared()
// and the like) hand out. The program's main makes one over the user's data and cache folders; every test
// executable of the store and the layers above makes one over its temporary home. Make it before anything reads
// them, on the main thread.
class StoreInstances final {
public:
    StoreInstances(const QString& dataDirectory, const QString& sharedImagesDirectory);
    StoreInstances(const StoreInstances&) = delete;
    StoreInstances& operator=(const StoreInstances&) = delete;

    Persistence& persistence() { return m_persistence; }
    FaviconFiles& faviconFiles() { return m_faviconFiles; }
    InMemoryDatabase& inMemoryDatabase() { return m_inMemoryDatabase; }

private:
    Persistence m_persistence;
    FaviconFiles m_faviconFiles;
    InMemoryDatabase m_inMemoryDatabase;
    ProcessInstance<Persistence> m_persistenceInstance{ m_persistence };
    ProcessInstance<FaviconFiles> m_faviconFilesInstance{ m_faviconFiles };
    ProcessInstance<InMemoryDatabase> m_inMemoryDatabaseInstance{ m_inMemoryDatabase };
};
