#pragma once

#include "Database/DatabasePool.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/Schema/StoreSchema.h"

#include <QTemporaryDir>

#include <memory>

// A file database of its own in a temporary folder, with the asset, shared images' and favicon folders beside it,
// for tests of what writes both rows and files.
struct TemporaryStore {
    QTemporaryDir root;
    Persistence persistence{ root.path() + QStringLiteral("/data"), root.path() + QStringLiteral("/Shared Images") };
    FaviconFiles favicons{ root.path() + QStringLiteral("/Favicons") };
    std::shared_ptr<DatabaseWriter> db = StoreSchema::openDatabase(persistence);
};
