#pragma once

#include "Database/Configuration.h"
#include "Database/DatabaseWriter.h"
#include "QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

// Tests that hold for both kinds of database run once on each.
enum class DatabaseKind { Pool, Queue };

std::string databaseKindName(const testing::TestParamInfo<DatabaseKind>& info);

class EachDatabaseKind : public testing::TestWithParam<DatabaseKind> {
protected:
    // A new, empty database of the parameter's kind: a pool on a file in a temporary folder, or an in-memory
    // database under a name never used before.
    std::shared_ptr<DatabaseWriter> open(Configuration configuration = {});

    QTemporaryDir m_folder;
};

// parents(id, name) and children(id, parentID -> parents ON DELETE CASCADE, name), both with uuid() ids, and
// an unrelated table others(value).
void createFamilySchema(Database& database);

qint64 rowCount(DatabaseWriter& writer, const QString& table);

// Runs the event loop until every call queued to the main thread before this one has run.
void drainMainThread();

// Waits without running the event loop, for conditions that worker threads make true.
bool waitWithoutEvents(
    const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

bool isLowerCaseUuid(const QString& text);
