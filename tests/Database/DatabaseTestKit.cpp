#include "DatabaseTestKit.h"

#include "Database/DatabasePool.h"
#include "Database/DatabaseQueue.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRegularExpression>
#include <QUuid>

#include <thread>

std::string databaseKindName(const testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Pool ? "Pool" : "Queue";
}

std::shared_ptr<DatabaseWriter> EachDatabaseKind::open(Configuration configuration)
{
    if (GetParam() == DatabaseKind::Pool) {
        const QString path = m_folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".sqlite");
        return DatabasePool::open(path, configuration);
    }
    return DatabaseQueue::openSharedMemory(QUuid::createUuid().toString(QUuid::WithoutBraces), configuration);
}

void createFamilySchema(Database& database)
{
    database.execute(QStringLiteral(R"(
        CREATE TABLE "parents" (
         "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
         "name" TEXT NOT NULL DEFAULT ''
        ) STRICT)"));
    database.execute(QStringLiteral(R"(
        CREATE TABLE "children" (
         "id" TEXT PRIMARY KEY NOT NULL ON CONFLICT REPLACE DEFAULT (uuid()),
         "parentID" TEXT NOT NULL,
         "name" TEXT NOT NULL DEFAULT '',
         FOREIGN KEY ("parentID") REFERENCES "parents"("id") ON DELETE CASCADE
        ) STRICT)"));
    database.execute(QStringLiteral(R"(CREATE TABLE "others" ("value" INTEGER))"));
}

qint64 rowCount(DatabaseWriter& writer, const QString& table)
{
    return writer.read([&](Database& database) {
        return database.fetchInt({ QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table), {} }).value_or(-1);
    });
}

void drainMainThread()
{
    bool reached = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reached; }));
}

bool waitWithoutEvents(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool isLowerCaseUuid(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return pattern.match(text).hasMatch();
}
