// What the sidebar's rows stand for, and the sidebar choosing the list the window shows.
#include "Store/ActionsTestSupport.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Sidebar/RowType.h"
#include "Sidebar/SidebarViewController.h"
#include "Store/Folder/Folder.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

class SidebarTest : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();

    void SetUp() override { SharedValueStore::shared().reset(); }

    Folder addFolder(const QString& title)
    {
        Folder::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = title;
        db->write([&](Database& d) { insertDrafts(d, QList<Folder::Draft>{ draft }); });
        return *db->read([&](Database& d) { return fetchFolder(d, *draft.id); });
    }
};

TEST_F(SidebarTest, IdentifiersResolveInOrderAndAnythingElseIsAllHistories)
{
    const Folder work = addFolder(QStringLiteral("Work"));
    struct Case {
        QString identifier;
        RowType expected;
        QString title;
    };
    const Case cases[] = {
        { QStringLiteral("History"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("RichText"), RowType::history(HistoryList::RichText), QStringLiteral("Rich Text") },
        { QStringLiteral("history"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("All"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QString(), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("ClipboardSection"), RowType::section(RowType::Kind::HistorySection),
            QStringLiteral("History") },
        { QStringLiteral("HistorySection"), RowType::history(HistoryList::All), QStringLiteral("All") },
        { QStringLiteral("Snippets"), RowType::snippets(RowType::SnippetList::All), QStringLiteral("All") },
        { QStringLiteral("Unsorted"), RowType::snippets(RowType::SnippetList::Unsorted), QStringLiteral("Unsorted") },
        { UUIDText::uppercase(work.id), RowType::folder(work), QStringLiteral("Work") },
        { UUIDText::lowercase(work.id), RowType::folder(work), QStringLiteral("Work") },
        { UUIDText::uppercase(QUuid::createUuid()), RowType::history(HistoryList::All), QStringLiteral("All") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        const RowType row = RowType::resolve(c.identifier, db.get());
        EXPECT_TRUE(row == c.expected);
        EXPECT_EQ(row.title(), c.title);
    }
    EXPECT_EQ(RowType::folder(work).identifier(), UUIDText::uppercase(work.id));
    EXPECT_TRUE(
        RowType::fromIdentifier(QStringLiteral("Snippets"), work) == RowType::snippets(RowType::SnippetList::All));
    EXPECT_TRUE(RowType::fromIdentifier(QStringLiteral("abc"), work) == RowType::folder(work));
    EXPECT_FALSE(RowType::history(HistoryList::All) == RowType::snippets(RowType::SnippetList::All));
}

TEST_F(SidebarTest, AFolderIsTheSameRowWhateverItsTitleAndAnUnreadableOneIsAllHistories)
{
    Folder renamed = addFolder(QStringLiteral("Old"));
    const RowType before = RowType::folder(renamed);
    renamed.title = QStringLiteral("New");
    EXPECT_TRUE(before == RowType::folder(renamed));

    // A database without its tables: the read fails.
    const auto unreadable
        = DatabaseQueue::openSharedMemory(QStringLiteral("empty-") + QUuid::createUuid().toString(QUuid::Id128));
    EXPECT_TRUE(
        RowType::resolve(UUIDText::uppercase(renamed.id), unreadable.get()) == RowType::history(HistoryList::All));
}

TEST_F(SidebarTest, ChoosingARowSelectsItsListAndTheListSelectsItsRow)
{
    SidebarViewController sidebar;
    QListWidget& rows = *sidebar.listWidget();
    const auto current = [&] { return rows.currentItem() ? rows.currentItem()->text() : QString(); };
    EXPECT_EQ(current(), QStringLiteral("All"));
    for (int row = 0; row < rows.count(); ++row) {
        if (rows.item(row)->text() == QStringLiteral("Link")) {
            rows.setCurrentRow(row);
        }
    }
    EXPECT_EQ(Shared<QString>(selectedListKey).get(), QStringLiteral("Link"));

    Shared<QString>(selectedListKey).set(QStringLiteral("Unsorted"));
    EXPECT_EQ(current(), QStringLiteral("Unsorted"));
    Shared<QString>(selectedListKey).set(UUIDText::uppercase(QUuid::createUuid())); // not listed here
    EXPECT_EQ(current(), QString());
}

} // namespace
