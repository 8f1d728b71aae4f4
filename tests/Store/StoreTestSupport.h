#pragma once

#include "Database/DatabaseQueue.h"
#include "Database/Migrator.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/Snippet/Snippet.h"

#include <QSemaphore>
#include <QUuid>

#include <memory>

// A fresh migrated in-memory database of its own for one test.
inline std::shared_ptr<DatabaseQueue> makeTestDatabase()
{
    auto db = DatabaseQueue::openSharedMemory(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128));
    StoreSchema::migrator().migrate(*db);
    return db;
}

// Inserts `count` snippets with nothing but an id, in the folder (none: unsorted).
inline void insertBlankSnippets(DatabaseWriter& db, int count, std::optional<QUuid> folder)
{
    QList<Snippet::Draft> drafts;
    for (int i = 0; i < count; ++i) {
        Snippet::Draft draft;
        draft.id = QUuid::createUuid();
        draft.folderID = folder;
        drafts.append(draft);
    }
    db.write([&](Database& d) { insertDrafts(d, drafts); });
}

// Keeps a test database's one connection busy from construction until release() (or destruction): reads asked
// for meanwhile, on any thread, wait. For making a background load end at a moment the test chooses.
class HeldDatabase final {
public:
    explicit HeldDatabase(DatabaseWriter& database)
    {
        database.asyncWrite([gate = m_gate](Database&) {
            gate->held.release();
            gate->released.acquire();
        });
        m_gate->held.acquire();
    }
    ~HeldDatabase() { release(); }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_gate->released.release();
        }
    }

private:
    struct Gate {
        QSemaphore held;
        QSemaphore released;
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    bool m_released = false;
};
