#include "Widgets/AsyncRowCache.h"

#include "Core/BackgroundPool.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Loads "title of <id>" for every id but the ones it was told have nothing; records each batch.
struct FakeSource {
    QMutex mutex;
    QList<QList<QUuid>> batches;
    QSet<QUuid> absent;
    std::atomic<bool> offMainThread = true;
    std::atomic<bool> fails = false;
    QString prefix = QStringLiteral("title of ");

    QHash<QUuid, QString> load(const QList<QUuid>& ids)
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            offMainThread = false;
        }
        QMutexLocker lock(&mutex);
        batches.append(ids);
        if (fails) {
            throw std::runtime_error("database is locked");
        }
        QHash<QUuid, QString> values;
        for (const QUuid& id : ids) {
            if (!absent.contains(id)) {
                values.insert(id, prefix + id.toString());
            }
        }
        return values;
    }

    qsizetype batchCount()
    {
        QMutexLocker lock(&mutex);
        return batches.size();
    }
};

class AsyncRowCacheTest : public ::testing::Test {
protected:
    AsyncRowCacheTest()
        : m_cache(std::make_unique<AsyncRowCache<QString>>(
            [source = m_source](const QList<QUuid>& ids) { return source->load(ids); },
            [this](const QList<QUuid>& ids) { m_arrived.append(ids); }, 3))
    {
    }

    std::shared_ptr<FakeSource> m_source = std::make_shared<FakeSource>();
    QList<QUuid> m_arrived;
    std::unique_ptr<AsyncRowCache<QString>> m_cache;
};

} // namespace

TEST_F(AsyncRowCacheTest, MissesOfOneTurnAreLoadedTogetherOffTheMainThread)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    EXPECT_FALSE(m_cache->value(a, 1));
    EXPECT_FALSE(m_cache->value(b, 1));
    EXPECT_FALSE(m_cache->value(a, 1));
    EXPECT_TRUE(m_cache->isLoading(a));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.size() == 2; }));
    EXPECT_EQ(m_source->batchCount(), 1);
    EXPECT_TRUE(m_source->offMainThread);
    EXPECT_EQ(m_cache->value(a, 1), QStringLiteral("title of ") + a.toString());
    EXPECT_FALSE(m_cache->isLoading(a));
}

// Content slow to make (a large image to decode) is loaded an id or a few at a time, the loads side by side.
TEST(AsyncRowCache, LoadsOfAFewIdsEachRunSideBySide)
{
    QMutex mutex;
    QList<qsizetype> loadSizes;
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    const bool poolRunsTwo = BackgroundPool::shared().maxThreadCount() >= 2;
    QList<QUuid> arrived;
    AsyncRowCache<QString> cache(
        [&](const QList<QUuid>& ids) {
            {
                QMutexLocker lock(&mutex);
                loadSizes.append(ids.size());
            }
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            // Each load waits a while for another to run beside it.
            const QDeadlineTimer deadline(2s);
            while (poolRunsTwo && mostAtOnce < 2 && !deadline.hasExpired()) {
                QThread::msleep(1);
            }
            --running;
            QHash<QUuid, QString> values;
            for (const QUuid& id : ids) {
                values.insert(id, id.toString());
            }
            return values;
        },
        [&](const QList<QUuid>& ids) { arrived.append(ids); }, 10, 2);

    QList<QUuid> asked;
    for (int i = 0; i < 5; ++i) {
        asked.append(QUuid::createUuid());
        EXPECT_FALSE(cache.value(asked.last(), 1));
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return arrived.size() == 5; }, 10s));
    for (const QUuid& id : asked) {
        EXPECT_EQ(cache.value(id, 1), id.toString());
    }
    QMutexLocker lock(&mutex);
    std::sort(loadSizes.begin(), loadSizes.end());
    EXPECT_EQ(loadSizes, QList<qsizetype>({ 1, 2, 2 }));
    if (poolRunsTwo) {
        EXPECT_GE(mostAtOnce, 2);
    }
}

TEST_F(AsyncRowCacheTest, AnIdWithNothingIsNotAskedForAgainUntilInvalidated)
{
    const QUuid gone = QUuid::createUuid();
    m_source->absent.insert(gone);
    m_cache->value(gone, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.size() == 1; }));
    EXPECT_FALSE(m_cache->value(gone, 1));
    EXPECT_TRUE(m_cache->contains(gone, 1));
    TestSupport::spin(50ms);
    EXPECT_EQ(m_source->batchCount(), 1);

    m_source->absent.clear();
    m_cache->invalidate({ gone });
    EXPECT_FALSE(m_cache->value(gone, 1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.size() == 2; }));
    EXPECT_TRUE(m_cache->value(gone, 1));
}

TEST_F(AsyncRowCacheTest, ALoadUnderWayWhenForgottenIsNotKept)
{
    const QUuid id = QUuid::createUuid();
    m_source->mutex.lock(); // holds the loader until the cache has been cleared
    m_cache->value(id, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_cache->isLoading(id); }));
    TestSupport::spin(20ms);
    m_cache->clear();
    m_source->mutex.unlock();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_source->batchCount() == 1 && !m_cache->isLoading(id); }));
    EXPECT_TRUE(m_arrived.isEmpty());
    EXPECT_FALSE(m_cache->contains(id, 1));
}

TEST_F(AsyncRowCacheTest, AFailedLoadGivesNothingAndTheLeastRecentlyUsedEntriesGoFirst)
{
    m_source->fails = true;
    const QUuid failed = QUuid::createUuid();
    m_cache->value(failed, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.size() == 1; }));
    EXPECT_FALSE(m_cache->value(failed, 1));

    m_source->fails = false;
    QList<QUuid> ids;
    for (int i = 0; i < 3; ++i) {
        ids.append(QUuid::createUuid());
        m_cache->insert(ids.back(), 1, QStringLiteral("kept"));
    }
    EXPECT_FALSE(m_cache->contains(failed, 1)); // capacity 3
    m_cache->value(ids.front(), 1); // used: the second is now the oldest
    m_cache->insert(QUuid::createUuid(), 1, QStringLiteral("new"));
    EXPECT_TRUE(m_cache->contains(ids.at(0), 1));
    EXPECT_FALSE(m_cache->contains(ids.at(1), 1));
}

TEST_F(AsyncRowCacheTest, ALoadThatEndsAfterTheCacheIsGoneIsDropped)
{
    m_source->mutex.lock();
    m_cache->value(QUuid::createUuid(), 1);
    TestSupport::spin(20ms);
    m_cache.reset();
    m_source->mutex.unlock();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_source->batchCount() == 1; }));
    TestSupport::spin(50ms);
    EXPECT_TRUE(m_arrived.isEmpty());
}

// A row that left its list and comes back changed is a row coming in, not a changed one: nobody invalidates it.
// The value kept from before is not given for the row's new revision, and it is loaded again.
TEST_F(AsyncRowCacheTest, AValueIsGivenOnlyForTheRevisionItWasLoadedFor)
{
    const QUuid id = QUuid::createUuid();
    m_cache->value(id, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.size() == 1; }));
    m_source->prefix = QStringLiteral("changed ");

    EXPECT_FALSE(m_cache->value(id, 2));
    EXPECT_FALSE(m_cache->contains(id, 2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.size() == 2; }));
    EXPECT_EQ(m_cache->value(id, 2), QStringLiteral("changed ") + id.toString());
    EXPECT_EQ(m_source->batchCount(), 2);
}

// A row asked for while a load of it runs that will not be kept (the row changed meanwhile) is loaded again once that
// load ends: the view asked while the row loaded, and is told only when a load it can use arrives.
TEST_F(AsyncRowCacheTest, ARowAskedForWhileALoadItCannotUseRunsIsLoadedAgainAfterIt)
{
    struct Case {
        const char* name;
        bool invalidated; // the row's content changed in place
        size_t askedRevision; // what the view asks for meanwhile
    };
    const Case cases[] = { { "invalidated", true, 1 }, { "listed again with another revision", false, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_arrived.clear();
        const QUuid id = QUuid::createUuid();
        const qsizetype batches = m_source->batchCount();
        m_source->mutex.lock(); // holds the load until the row has changed
        m_source->prefix = QStringLiteral("before ");
        m_cache->value(id, 1);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_cache->isLoading(id); }));
        TestSupport::spin(20ms);
        if (c.invalidated) {
            m_cache->invalidate({ id });
        }
        EXPECT_FALSE(m_cache->value(id, c.askedRevision));
        m_source->prefix = QStringLiteral("after ");
        m_source->mutex.unlock();

        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_arrived.contains(id); }));
        EXPECT_EQ(m_cache->value(id, c.askedRevision), QStringLiteral("after ") + id.toString());
        EXPECT_EQ(m_source->batchCount(), batches + 2);
        EXPECT_EQ(m_arrived, QList<QUuid>{ id }) << "the load that could not be used is not told";
    }
}
