/*
 * Gives each snippet test its own database queue, a fake pasteboard and desktop, a still test
 * clock, and a list that captures alerts instead of showing them. The helpers write snippets and
 * folders through the queue's writer, then read them back by id or all at once, so a test can
 * compare stored rows with what it built. SetUp clears shared values before marking the main
 * window visible.
 */
#pragma once

#include "Store/StoreTestSupport.h"

#include "Actions/ActionAlert.h"
#include "Database/Database.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Folder/Folder.h"
#include "Store/Folder/FolderActions.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "TestClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace SnippetsTest {

// Its visible text is "Hello world", the same text `addRichSnippet` stores as plain content beside
// it.
inline const QByteArray boldRtf = QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Hello {\\b world}}");

struct Alert {
    QString message;
    QString informativeText;
};

// Snippets in a database of their own, the fakes the actions reach, and the alerts shown. The main window
// counts as shown; the clock stands still until a test moves it.
class SnippetsFixture : public ::testing::Test {
protected:
    TestClock clock;
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    FakePasteboard pasteboard;
    FakeDesktop desktop;
    QList<Alert> alerts;

    void SetUp() override
    {
        // Clearing first stops shared values set by an earlier test from leaking into this one.
        SharedValueStore::shared().reset();
        Shared<bool>(isMainWindowVisibleKey).set(true);
    }

    ActionAlert recordAlert()
    {
        // The parent widget is ignored, so an alert only appends its two texts to `alerts`.
        return [this](QWidget*, const QString& message, const QString& informative) {
            alerts.append({ message, informative });
        };
    }

    // A snippet changed `age` seconds before now.
    Snippet addSnippet(const QString& title, const QString& content, int age = 0,
        std::optional<QUuid> folder = std::nullopt, const QString& abbreviation = {})
    {
        Snippet snippet;
        snippet.id = QUuid::createUuid();
        snippet.title = title;
        snippet.content = content;
        snippet.folderID = folder;
        snippet.abbreviation = abbreviation;
        // All three times are equal; with the clock at T and age 60, each is T minus one minute.
        snippet.createdAt = snippet.updatedAt = snippet.lastUsedAt = clock.currentTime().addSecs(-age);
        insert(snippet);
        return snippet;
    }

    Snippet addRichSnippet(const QString& title)
    {
        Snippet snippet;
        snippet.id = QUuid::createUuid();
        snippet.title = title;
        snippet.content = QStringLiteral("Hello world");
        snippet.contentType = SnippetContentType::RichText;
        snippet.rtfData = boldRtf;
        snippet.createdAt = snippet.updatedAt = snippet.lastUsedAt = clock.currentTime();
        insert(snippet);
        return snippet;
    }

    void insert(const Snippet& snippet)
    {
        // Wraps the one snippet as a draft in a single write.
        db->write([&](Database& d) { insertDrafts(d, QList<Snippet::Draft>{ Snippet::Draft::from(snippet) }); });
    }

    Folder addFolder(const QString& title)
    {
        const QUuid id = db->write([&](Database& d) { return createFolder(d, title); });
        // Dereferences the fetched folder, so it relies on the folder just created being found.
        return *db->read([&](Database& d) { return fetchFolder(d, id); });
    }

    std::optional<Snippet> stored(const QUuid& id)
    {
        return db->read([&](Database& d) {
            // Compares against the lowercase text of the id, matching how the column is filtered;
            // yields nothing if no row matches.
            return fetchFirst<Snippet>(
                d, Request(Snippet::table()).filter(Snippet::TableColumns::id == UUIDText::lowercase(id)));
        });
    }

    QList<Snippet> allStored()
    {
        return db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    }
};

} // namespace SnippetsTest
