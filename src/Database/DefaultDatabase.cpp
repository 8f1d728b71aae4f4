#include "Database/DefaultDatabase.h"

#include <mutex>

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<DatabaseWriter>& registered()
{
    static std::shared_ptr<DatabaseWriter> database;
    return database;
}

} // namespace

void DefaultDatabase::set(std::shared_ptr<DatabaseWriter> database)
{
    std::lock_guard lock(registryMutex());
    registered() = std::move(database);
}

std::shared_ptr<DatabaseWriter> DefaultDatabase::get()
{
    std::lock_guard lock(registryMutex());
    return registered();
}

void DefaultDatabase::clear()
{
    set(nullptr);
}
