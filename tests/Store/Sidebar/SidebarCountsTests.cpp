// The sidebar's counts and folder rows, read from a database of their own.
#include "Store/ActionsTestSupport.h"

#include "Store/Folder/Folder.h"
#include "Store/Folder/FolderActions.h"
#include "Store/Sidebar/SidebarCounts.h"
#include "Store/Snippet/Snippet.h"

#include <gtest/gtest.h>

namespace {

class SidebarCounts : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();

    void addHistory(ContentType type) { ActionsTest::insertHistory(*db, type, QStringLiteral("h"), {}); }

    QUuid addFolder(const QString& title, qint64 index, std::optional<QUuid> parent = std::nullopt)
    {
        Folder::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = title;
        draft.index = index;
        draft.parentID = parent;
        db->write([&](Database& d) { insertDrafts(d, QList<Folder::Draft>{ draft }); });
        return *draft.id;
    }

    HistoryListCount histories()
    {
        return db->read([](Database& d) { return fetchHistoryListCount(d); });
    }
    SnippetListCount snippets()
    {
        return db->read([](Database& d) { return fetchSnippetListCount(d); });
    }
    QList<std::pair<QString, qint64>> folders()
    {
        QList<std::pair<QString, qint64>> rows;
        for (const FolderListState& state : db->read([](Database& d) { return fetchFolderListStates(d); })) {
            rows.append({ state.folder.title, state.folderCount });
        }
        return rows;
    }
};

TEST_F(SidebarCounts, AnEmptyDatabaseCountsNothing)
{
    EXPECT_EQ(histories(), HistoryListCount());
    EXPECT_EQ(snippets(), SnippetListCount());
    EXPECT_TRUE(folders().isEmpty());
}

TEST_F(SidebarCounts, EachHistoryCountsInAllAndInTheFilterOfItsOneContentType)
{
    for (const ContentType type : { ContentType::RTF, ContentType::RTF, ContentType::Data, ContentType::URL,
             ContentType::PlainText, ContentType::File, ContentType::Image, ContentType::Color }) {
        addHistory(type);
    }
    const HistoryListCount expected{
        .all = 8, .plainText = 1, .richText = 2, .link = 1, .file = 1, .image = 1, .color = 1, .data = 1
    };
    EXPECT_EQ(histories(), expected);
    EXPECT_EQ(expected.count(HistoryList::RichText), 2);
    EXPECT_EQ(expected.count(HistoryList::All), 8);
}

TEST_F(SidebarCounts, FoldersAreListedFlatByIndexWithTheirOwnSnippetsOnly)
{
    const QUuid late = addFolder(QStringLiteral("Created last, first by index"), 0);
    const QUuid work = addFolder(QStringLiteral("Work"), 5);
    addFolder(QStringLiteral("Nested"), 7, work);
    addFolder(QStringLiteral("Empty"), 3);
    insertBlankSnippets(*db, 2, work);
    insertBlankSnippets(*db, 1, late);
    insertBlankSnippets(*db, 3, std::nullopt);

    using Rows = QList<std::pair<QString, qint64>>;
    EXPECT_EQ(folders(),
        (Rows{ { QStringLiteral("Created last, first by index"), 1 }, { QStringLiteral("Empty"), 0 },
            { QStringLiteral("Work"), 2 }, { QStringLiteral("Nested"), 0 } }));
    EXPECT_EQ(snippets(), (SnippetListCount{ .all = 6, .unsorted = 3 }));
}

TEST_F(SidebarCounts, DeletingAFolderMakesItsSnippetsUnsorted)
{
    const QUuid work = addFolder(QStringLiteral("Work"), 0);
    insertBlankSnippets(*db, 3, work);
    insertBlankSnippets(*db, 1, std::nullopt);
    EXPECT_TRUE(db->write([&](Database& d) { return deleteFolder(d, work); }));
    EXPECT_EQ(snippets(), (SnippetListCount{ .all = 4, .unsorted = 4 }));
    EXPECT_TRUE(folders().isEmpty());
    EXPECT_FALSE(db->write([&](Database& d) { return deleteFolder(d, work); }));
}

} // namespace
