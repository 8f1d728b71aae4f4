// What the history list reads: every history's entry, listed in memory as the store's query lists them, the
// ids a search matches, the rows' content and whole histories by id; and the query that follows them for the list.
#include "Store/ActionsTestSupport.h"

#include "Database/RowChangeJournal.h"
#include "MainWindow/History/HistoryListQuery.h"
#include "MainWindow/History/HistoryRowContent.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistoryListSearch.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ActionsTest;

namespace {

class HistoryListDataTest : public HistoriesFixture {
protected:
    void SetUp() override
    {
        HistoriesFixture::SetUp();
        SharedValueStore::shared().reset();
    }

    History addHistory(const QString& title, ContentType type, qint64 createdAt, qint64 copiedAt,
        const QString& textContent = {}, const HistoryMetadata& metadata = {})
    {
        History::Draft draft = ActionsTest::datedHistoryDraft(title, textContent, type, createdAt, copiedAt);
        draft.metadata = metadata;
        db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ draft }); });
        return *fetchHistory(*db, *draft.id);
    }

    // The titles the list shows, filtered and ordered in memory.
    QStringList listed(const QString& text, HistoryList list, HistorySortOrder order)
    {
        const SqlStatement statement = historyListEntriesStatement();
        const QList<HistoryListEntry> entries
            = db->read([&](Database& d) { return fetchHistoryListEntries(d, statement); });
        const auto texts
            = db->read([&](Database& d) { return fetchHistorySearchTexts(d, HistorySearchTexts::statement()); });
        std::optional<QSet<QUuid>> matches;
        if (const std::optional<HistoryListSearch> search = HistoryListSearch::make(text)) {
            matches = db->read([&](Database& d) { return search->fetchIDs(d, texts.get()); });
        }
        const QList<HistoryListEntry> shown = listedHistoryEntries(entries, list, order, matches ? &*matches : nullptr);
        return titlesOf(fetchHistoriesByID(db.get(), idsOf(shown)));
    }

    // The titles the store's own query lists.
    QStringList queried(const QString& text, HistoryList list, HistorySortOrder order)
    {
        return titlesOf(db->read([&](Database& d) { return fetchAll<History>(d, historiesQuery(text, list, order)); }));
    }

    static QStringList titlesOf(const QList<History>& histories)
    {
        QStringList titles;
        for (const History& history : histories) {
            titles.append(history.title);
        }
        return titles;
    }

    static QList<QUuid> idsOf(const QList<HistoryListEntry>& entries)
    {
        QList<QUuid> ids;
        for (const HistoryListEntry& entry : entries) {
            ids.append(entry.id);
        }
        return ids;
    }
};

} // namespace

TEST_F(HistoryListDataTest, EntriesFollowTheFilterTheSearchTermsAndTheOrder)
{
    addHistory("red apple", ContentType::PlainText, 300, 400);
    addHistory("green apple", ContentType::PlainText, 400, 300);
    addHistory("{\\rtf1 red}", ContentType::RTF, 100, 500);
    addHistory("https://apple.example", ContentType::URL, 200, 200);
    addHistory("scan", ContentType::Image, 500, 100, "a red apple on paper");

    struct Case {
        const char* text;
        HistoryList list;
        HistorySortOrder order;
        bool extractText;
        QStringList expected;
    };
    const Case cases[] = {
        { "", HistoryList::All, HistorySortOrder::DateCopied, false,
            { "{\\rtf1 red}", "red apple", "green apple", "https://apple.example", "scan" } },
        { "", HistoryList::All, HistorySortOrder::DateCreated, false,
            { "scan", "green apple", "red apple", "https://apple.example", "{\\rtf1 red}" } },
        { "apple  red", HistoryList::All, HistorySortOrder::DateCopied, false, { "red apple" } },
        { "apple apple", HistoryList::All, HistorySortOrder::DateCopied, false,
            { "red apple", "green apple", "https://apple.example" } },
        { "RED", HistoryList::All, HistorySortOrder::DateCopied, false, { "{\\rtf1 red}", "red apple" } },
        { "paper", HistoryList::All, HistorySortOrder::DateCopied, false, {} },
        { "paper", HistoryList::All, HistorySortOrder::DateCopied, true, { "scan" } },
        { "", HistoryList::RichText, HistorySortOrder::DateCopied, false, { "{\\rtf1 red}" } },
        { "", HistoryList::Link, HistorySortOrder::DateCopied, false, { "https://apple.example" } },
        { "red", HistoryList::PlainText, HistorySortOrder::DateCopied, true, { "red apple" } },
        { "", HistoryList::Color, HistorySortOrder::DateCopied, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + rawValue(c.list).toStdString() + " / "
            + rawValue(c.order).toStdString() + (c.extractText ? " / extracting" : ""));
        Shared<bool>(extractTextFromImagesKey).set(c.extractText);
        EXPECT_EQ(listed(QString::fromUtf8(c.text), c.list, c.order), c.expected);
        EXPECT_EQ(queried(QString::fromUtf8(c.text), c.list, c.order), c.expected);
    }
}

// Searches the search index cannot narrow are matched against the start of the texts held with the entries;
// they must list exactly what the store's LIKE query lists, also where the held start cannot tell.
TEST_F(HistoryListDataTest, SearchesOfShortTermsListWhatTheStoresQueryLists)
{
    const QString longText = QString(300, u'x') + QStringLiteral(" zq Er");
    addHistory("Erin", ContentType::PlainText, 1, 1);
    addHistory("her INNER circle", ContentType::PlainText, 2, 2);
    addHistory("interest", ContentType::RTF, 3, 3);
    addHistory("réserve", ContentType::PlainText, 4, 4);
    addHistory("RÉSERVE", ContentType::PlainText, 5, 5);
    addHistory("100% sure", ContentType::PlainText, 6, 6);
    addHistory("a_b and ab", ContentType::URL, 7, 7);
    addHistory("tab\there 😀x", ContentType::PlainText, 8, 8);
    addHistory(QStringLiteral("ab\u0000er"), ContentType::PlainText, 9, 9); // LIKE reads up to the NUL
    addHistory(longText, ContentType::PlainText, 10, 10);
    addHistory(QString(200, u'é') + QStringLiteral("zq"), ContentType::PlainText, 11, 11);
    addHistory("scan", ContentType::Image, 12, 12, "an inn by the sea");
    addHistory("photo", ContentType::Image, 13, 13, longText);
    addHistory("", ContentType::Image, 14, 14, "");

    struct Case {
        const char* text;
        bool heldTexts; // matched against the held texts (the index cannot narrow it)
    };
    const Case cases[] = {
        { "er in", true },
        { "e", true },
        { "ER", true },
        { "é", true },
        { "É", true },
        { "%", true },
        { "_", true },
        { "0%", true },
        { "a_b", true },
        { "%s", true },
        { "😀", true },
        { "\t", true },
        { "zq", true },
        { "zq er", true },
        { "x z%q", true },
        { "er interest", false },
        { "in inner", false },
        { "inn zq", false },
    };
    const HistoryList lists[] = { HistoryList::All, HistoryList::PlainText, HistoryList::Image };
    for (const Case& c : cases) {
        const QString searchedText = QString::fromUtf8(c.text);
        EXPECT_EQ(HistoryListSearch::make(searchedText, false)->searchesHeldTexts(), c.heldTexts) << c.text;
        for (const bool extractText : { false, true }) {
            Shared<bool>(extractTextFromImagesKey).set(extractText);
            for (const HistoryList list : lists) {
                SCOPED_TRACE(
                    std::string(c.text) + " / " + rawValue(list).toStdString() + (extractText ? " / extracting" : ""));
                EXPECT_EQ(listed(searchedText, list, HistorySortOrder::DateCopied),
                    queried(searchedText, list, HistorySortOrder::DateCopied));
            }
        }
    }
    Shared<bool>(extractTextFromImagesKey).set(false);
    EXPECT_EQ(queried("zq", HistoryList::All, HistorySortOrder::DateCopied).size(), 2); // beyond what is held
}

// Past a few thousand histories that the held texts cannot decide, the search reads every row at once.
TEST_F(HistoryListDataTest, ManyUndecidedHistoriesAreSearchedInOnePass)
{
    QList<History::Draft> drafts;
    for (int i = 0; i < 4500; ++i) {
        drafts.append(ActionsTest::datedHistoryDraft(
            QString(300, u'a') + (i % 1000 == 0 ? QStringLiteral("qz") : QString()), {}, ContentType::PlainText, i, i));
    }
    db->write([&](Database& d) { insertDrafts(d, drafts); });
    EXPECT_EQ(listed("qz", HistoryList::All, HistorySortOrder::DateCopied).size(), 5);
    EXPECT_EQ(listed("q a", HistoryList::All, HistorySortOrder::DateCopied).size(), 5);
}

TEST_F(HistoryListDataTest, EntriesMatchTheStoresQueryAndChangeRevisionWithTheCopyDateOrMetadata)
{
    const History first = addHistory("one", ContentType::PlainText, 10, 20);
    addHistory("two", ContentType::Image, 30, 40);
    const SqlStatement statement = historyListEntriesStatement();
    const auto fetch = [&] {
        return listedHistoryEntries(db->read([&](Database& d) { return fetchHistoryListEntries(d, statement); }),
            HistoryList::All, HistorySortOrder::DateCopied, nullptr);
    };
    const QList<HistoryListEntry> before = fetch();
    const QList<History> stored = db->read([](Database& d) {
        return fetchAll<History>(d, historiesQuery({}, HistoryList::All, HistorySortOrder::DateCopied));
    });
    ASSERT_EQ(before.size(), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(before[i].id, stored[i].id);
        EXPECT_EQ(before[i].traits, HistoryTraits::of(stored[i]));
    }

    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET textContent = 'recognised' WHERE id = ?"),
            { SqlValue(UUIDText::lowercase(first.id)) });
    });
    EXPECT_EQ(fetch(), before); // what a row shows did not change

    HistoryMetadata titled;
    titled.urlName = QStringLiteral("Page");
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE id = ?"),
            { SqlValue(QString::fromUtf8(titled.toJson())), SqlValue(UUIDText::lowercase(first.id)) });
    });
    const QList<HistoryListEntry> after = fetch();
    EXPECT_EQ(after[1].id, first.id);
    EXPECT_NE(after[1].revision, before[1].revision);
    EXPECT_EQ(after[0].revision, before[0].revision);
}

// The menus decide on what the entries hold; it must be what the whole histories give, though an entry reads
// only the start of a title that may be a link and one member of the metadata.
TEST_F(HistoryListDataTest, EntriesHoldTheTraitsOfTheWholeHistories)
{
    const auto metadata = [](std::optional<QStringList> files, std::optional<QString> source) {
        HistoryMetadata made;
        made.files = std::move(files);
        made.sourceURL = std::move(source);
        return made;
    };
    struct Case {
        const char* name;
        QString title;
        ContentType type;
        HistoryMetadata metadata;
    };
    const QString longLink = QStringLiteral("https://example.com/") + QString(20000, u'a');
    const Case cases[] = {
        { "text", "words", ContentType::PlainText, {} },
        { "text that is a mail link", "mailto:someone@example.com", ContentType::PlainText, {} },
        { "text starting with a link", "https://example.com and more", ContentType::PlainText, {} },
        { "link in capitals", "HTTPS://EXAMPLE.COM/", ContentType::URL, {} },
        { "link after a space", " https://example.com/", ContentType::URL, {} },
        { "link after a line break", "\nhttps://example.com/", ContentType::URL, {} },
        { "link the program does not open", "ftp://example.com/file", ContentType::URL, {} },
        { "link longer than what is read of it", longLink, ContentType::URL, {} },
        { "http without its colon", "httpx", ContentType::PlainText, {} },
        { "image titled with a link", "https://example.com/cat.png", ContentType::Image, {} },
        { "colour with its code", "#ff0000", ContentType::Color, {} },
        { "colour without a title", "", ContentType::Color, {} },
        { "two files", "a.txt", ContentType::File, metadata(QStringList{ "/tmp/a.txt", "/tmp/b.txt" }, {}) },
        { "file history naming none", "a.txt", ContentType::File, {} },
        { "copied from a web page", "words", ContentType::RTF, metadata({}, "https://example.com/page") },
        { "source that is no web page", "words", ContentType::PlainText, metadata({}, "file:///tmp/page.html") },
        { "source that is no address", "words", ContentType::PlainText, metadata({}, "not an address") },
        { "data", "", ContentType::Data, {} },
    };
    QHash<QUuid, HistoryTraits> expected;
    QHash<QUuid, const char*> names;
    for (const Case& c : cases) {
        const History stored = addHistory(c.title, c.type, 1, 1, {}, c.metadata);
        expected.insert(stored.id, HistoryTraits::of(stored));
        names.insert(stored.id, c.name);
    }
    const QList<HistoryListEntry> entries
        = db->read([](Database& d) { return fetchHistoryListEntries(d, historyListEntriesStatement()); });
    ASSERT_EQ(entries.size(), std::ssize(cases));
    for (const HistoryListEntry& entry : entries) {
        EXPECT_EQ(entry.traits, expected.value(entry.id)) << names.value(entry.id);
    }
    // The cases mean something: plain texts, files and web sources all occur.
    const QList<HistoryTraits> all = expected.values();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const HistoryTraits& t) { return t.hasWebSource; }));
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const HistoryTraits& t) { return t.fileCount == 2; }));
}

TEST_F(HistoryListDataTest, AfterTheFirstReadOnlyTheChangedRowsAreReadAndListed)
{
    const History kept = addHistory("kept", ContentType::PlainText, 10, 20);
    const History moved = addHistory("moved", ContentType::PlainText, 30, 40);
    const History doomed = addHistory("doomed", ContentType::Image, 50, 60);
    const History retitled = addHistory("retitled", ContentType::URL, 70, 80);
    HistoryEntriesFeed feed(*db);
    const auto read = [&] { return db->read([&](Database& d) { return feed.read(d); }); };
    const auto wholeRead = [&] {
        return db->read([&](Database& d) { return fetchHistoryListEntries(d, historyListEntriesStatement()); });
    };

    HistoryEntriesUpdate first = read();
    ASSERT_TRUE(first.complete);
    QList<HistoryListEntry> entries = first.entries;
    EXPECT_EQ(entries, wholeRead());
    const HistoryEntriesUpdate nothing = read();
    EXPECT_FALSE(nothing.complete);
    EXPECT_TRUE(nothing.entries.isEmpty() && nothing.removed.isEmpty());

    // A copy, a copy made again, a link preview arriving and a delete.
    const History added = addHistory("added", ContentType::PlainText, 90, 100);
    db->write([&](Database& d) {
        setCopiedAtToNow(d, { moved });
        deleteHistoriesIgnoringErrors(d, { doomed });
        HistoryMetadata titled;
        titled.urlName = QStringLiteral("Page");
        d.execute(QStringLiteral("UPDATE histories SET metadata = ? WHERE id = ?"),
            { SqlValue(QString::fromUtf8(titled.toJson())), SqlValue(UUIDText::lowercase(retitled.id)) });
    });
    const HistoryEntriesUpdate update = read();
    ASSERT_FALSE(update.complete);
    const QList<QUuid> changed = idsOf(update.entries);
    EXPECT_EQ(QSet<QUuid>(changed.begin(), changed.end()), (QSet<QUuid>{ added.id, moved.id, retitled.id }));
    EXPECT_EQ(update.removed, QList<QUuid>{ doomed.id });
    EXPECT_FALSE(update.addsOnly);

    // Applied to what was held, they give what a whole read gives, and listed in place what a whole listing gives.
    const QList<HistoryListEntry> before = entries;
    applyEntriesUpdate(entries, update);
    EXPECT_EQ(entries, wholeRead());
    EXPECT_EQ(entries.first().id, kept.id);
    const QSet<QUuid> matches{ kept.id, added.id, moved.id };
    for (const HistoryList list : { HistoryList::All, HistoryList::PlainText, HistoryList::Link }) {
        for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
            for (const QSet<QUuid>* searched : { static_cast<const QSet<QUuid>*>(nullptr), &matches }) {
                QList<HistoryListEntry> listed = listedHistoryEntries(before, list, order, searched);
                relistHistoryEntries(listed, update, list, order, searched);
                EXPECT_EQ(listed, listedHistoryEntries(entries, list, order, searched))
                    << int(list) << " " << int(order) << " " << (searched != nullptr);
            }
        }
    }

    // Copies alone are told as such, and what is held is not searched for them.
    const QList<HistoryListEntry> beforeCopies = entries;
    addHistory("copied", ContentType::URL, 110, 120);
    addHistory("copied too", ContentType::PlainText, 5, 5);
    const HistoryEntriesUpdate copies = read();
    EXPECT_TRUE(copies.addsOnly);
    EXPECT_EQ(idsOf(copies.entries).size(), 2);
    applyEntriesUpdate(entries, copies);
    EXPECT_EQ(entries, wholeRead());
    for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
        QList<HistoryListEntry> listed = listedHistoryEntries(beforeCopies, HistoryList::All, order, nullptr);
        relistHistoryEntries(listed, copies, HistoryList::All, order, nullptr);
        EXPECT_EQ(listed, listedHistoryEntries(entries, HistoryList::All, order, nullptr)) << int(order);
    }
}

// A copy while the oldest history is trimmed (in one write, as the capture stores it) is applied through the row
// numbers and the dates: the entries and every listing come out as a whole read gives them, and the edit names the
// rows that left and came. Any other change is refused untouched, for the general apply.
TEST_F(HistoryListDataTest, ACopyWithTheOldestTrimmedIsAppliedRowByRow)
{
    const History oldest = addHistory("oldest", ContentType::PlainText, 10, 10);
    const History again = addHistory("copied again", ContentType::URL, 5, 15);
    addHistory("image", ContentType::Image, 20, 20);
    addHistory("text", ContentType::PlainText, 30, 30);
    const History newest = addHistory("newest", ContentType::URL, 40, 40);
    db->write([&](Database& d) { setCopiedAtToNow(d, { again }); }); // its row is older than its copy date
    HistoryEntriesFeed feed(*db);
    const auto read = [&] { return db->read([&](Database& d) { return feed.read(d); }); };
    const auto wholeRead = [&] {
        return db->read([&](Database& d) { return fetchHistoryListEntries(d, historyListEntriesStatement()); });
    };
    const QList<HistoryListEntry> held = read().entries;

    History::Draft copy = ActionsTest::datedHistoryDraft("copy", {}, ContentType::PlainText, 50, 50);
    db->write([&](Database& d) {
        insertDrafts(d, QList<History::Draft>{ copy });
        deleteHistoriesIgnoringErrors(d, { oldest });
    });
    const HistoryEntriesUpdate update = read();
    ASSERT_TRUE(update.insertsAndRemovals);
    EXPECT_EQ(update.removed, QList<QUuid>{ oldest.id });
    EXPECT_EQ(update.removedRows.size(), 1);

    const QList<HistoryListEntry> whole = wholeRead();
    // Applies an update to the entries `heldBefore` and to their listing: both come out as the whole read `readWhole`
    // gives them, and the rows the edit names are exactly those that differ, the rest standing in the same order.
    const auto applyRowByRow = [](const QList<HistoryListEntry>& heldBefore, const HistoryEntriesUpdate& applied,
                                   const QList<HistoryListEntry>& readWhole, HistoryList list, HistorySortOrder order,
                                   const QSet<QUuid>* searched, const QUuid& removed, const QUuid& inserted) {
        QList<HistoryListEntry> entries = heldBefore;
        const QList<HistoryListEntry> before = listedHistoryEntries(entries, list, order, searched);
        QList<HistoryListEntry> listed = before;
        const std::optional<ListedEdit> edit = applyInsertsAndRemovals(entries, listed, applied, list, order, searched);
        if (!edit) {
            ADD_FAILURE() << "the update was refused";
            return ListedEdit();
        }
        EXPECT_EQ(entries, readWhole);
        EXPECT_EQ(listed, listedHistoryEntries(readWhole, list, order, searched));
        QList<QUuid> stayed = idsOf(before);
        for (auto row = edit->removedRows.crbegin(); row != edit->removedRows.crend(); ++row) {
            EXPECT_EQ(stayed.takeAt(*row), removed);
        }
        QList<QUuid> after = idsOf(listed);
        for (auto row = edit->insertedRows.crbegin(); row != edit->insertedRows.crend(); ++row) {
            EXPECT_EQ(after.takeAt(*row), inserted);
        }
        EXPECT_EQ(stayed, after);
        return *edit;
    };
    const QSet<QUuid> matches{ *copy.id, oldest.id, newest.id };
    for (const HistoryList list : { HistoryList::All, HistoryList::PlainText, HistoryList::Link }) {
        for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
            for (const QSet<QUuid>* searched : { static_cast<const QSet<QUuid>*>(nullptr), &matches }) {
                SCOPED_TRACE(testing::Message() << int(list) << " " << int(order) << " " << (searched != nullptr));
                applyRowByRow(held, update, whole, list, order, searched, oldest.id, *copy.id);
            }
        }
    }

    // A history copied again keeps its row: its old place leaves the listing and its new one comes in, as a whole
    // read lists them, and every other row stays in order. So with one changed in its row that keeps its place (a
    // preview arriving), and with one deleted and written again under its id in a new row.
    const auto rowOf = [&](const QUuid& id) {
        return *db->read([&](Database& d) {
            return d.fetchInt(
                { QStringLiteral("SELECT rowid FROM histories WHERE id = ?"), { SqlValue(UUIDText::lowercase(id)) } });
        });
    };
    const struct {
        const char* name;
        std::function<void(Database&)> write;
        QUuid changed;
        bool keepsRow;
    } changes[] = {
        { "copied again", [&](Database& d) { setCopiedAtToNow(d, { again }); }, again.id, true },
        { "its metadata changed in place",
            [&](Database& d) {
                d.execute(QStringLiteral(R"(UPDATE histories SET metadata = '{"itemCount":2}' WHERE id = ?)"),
                    { SqlValue(UUIDText::lowercase(newest.id)) });
            },
            newest.id, true },
        { "written again in a new row",
            [&](Database& d) {
                const std::optional<History> stored = fetchHistory(d, again.id);
                deleteHistoriesIgnoringErrors(d, { again });
                insertDrafts(d, QList<History::Draft>{ History::Draft::from(*stored) });
            },
            again.id, false },
    };
    QList<HistoryListEntry> before = whole;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const qint64 row = rowOf(change.changed);
        db->write(change.write);
        const HistoryEntriesUpdate moved = read();
        ASSERT_TRUE(moved.insertsAndRemovals);
        EXPECT_TRUE(moved.removed.isEmpty());
        ASSERT_EQ(moved.heldRows.size(), 1);
        EXPECT_EQ(moved.heldRows.first(), std::make_pair(row, change.changed));
        EXPECT_EQ(rowOf(change.changed) == row, change.keepsRow);
        const QList<HistoryListEntry> after = wholeRead();
        for (const HistoryList list : { HistoryList::All, HistoryList::Link, HistoryList::Image }) {
            for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
                SCOPED_TRACE(testing::Message() << int(list) << " " << int(order));
                const ListedEdit edit
                    = applyRowByRow(before, moved, after, list, order, nullptr, change.changed, change.changed);
                EXPECT_EQ(edit.removedRows.size(), list == HistoryList::Image ? 0 : 1);
            }
        }
        before = after;
    }
    const QList<HistoryListEntry> afterMove = before;

    // A row that holds another history than before (the history in the last row deleted and its number taken by a
    // copy) is not for this path, and nothing is touched.
    db->write([&](Database& d) {
        d.execute(QStringLiteral("DELETE FROM histories WHERE rowid = (SELECT max(rowid) FROM histories)"));
        insertDrafts(d, QList<History::Draft>{ ActionsTest::datedHistoryDraft("taker", {}, ContentType::URL, 60, 60) });
    });
    const HistoryEntriesUpdate touched = read();
    EXPECT_FALSE(touched.insertsAndRemovals);
    QList<HistoryListEntry> entries = afterMove;
    QList<HistoryListEntry> listed
        = listedHistoryEntries(entries, HistoryList::All, HistorySortOrder::DateCopied, nullptr);
    const QList<HistoryListEntry> listedBefore = listed;
    EXPECT_FALSE(
        applyInsertsAndRemovals(entries, listed, touched, HistoryList::All, HistorySortOrder::DateCopied, nullptr));
    EXPECT_EQ(entries, afterMove);
    EXPECT_EQ(listed, listedBefore);
    // Nor an update whose removed history is not held at the row it names.
    HistoryEntriesUpdate misplaced = update;
    misplaced.removedRows = { update.removedRows.first() + 1000 };
    entries = held;
    EXPECT_FALSE(
        applyInsertsAndRemovals(entries, listed, misplaced, HistoryList::All, HistorySortOrder::DateCopied, nullptr));
    EXPECT_EQ(entries, held);
}

// Row numbers are taken again after the newest history is deleted: the history that had the number is gone, one
// deleted and written again under its id in another row is not, and the listing matches a whole read each time.
TEST_F(HistoryListDataTest, RowNumbersTakenAgainTellWhichHistoriesAreGone)
{
    const History first = addHistory("first", ContentType::PlainText, 10, 20);
    const History newest = addHistory("newest", ContentType::PlainText, 30, 40);
    HistoryEntriesFeed feed(*db);
    const auto read = [&] { return db->read([&](Database& d) { return feed.read(d); }); };
    const auto sortedIDs = [](const QList<HistoryListEntry>& entries) {
        QList<QUuid> list = idsOf(entries);
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto wholeRead = [&] {
        return db->read([&](Database& d) { return fetchHistoryListEntries(d, historyListEntriesStatement()); });
    };
    const auto rowOf = [&](const QUuid& id) {
        return *db->read([&](Database& d) {
            return d.fetchInt(
                { QStringLiteral("SELECT rowid FROM histories WHERE id = ?"), { SqlValue(UUIDText::lowercase(id)) } });
        });
    };
    const auto insertAt = [](Database& d, const std::optional<qint64>& row, const QUuid& id) {
        d.execute(
            QStringLiteral("INSERT INTO histories (rowid, id, title, hash, appID, contentType, copiedAt, createdAt) "
                           "VALUES (?, ?, 'again', 'h', NULL, 1, 60, 60)"),
            { row ? SqlValue(*row) : SqlValue(), SqlValue(UUIDText::lowercase(id)) });
    };
    const auto remove = [](Database& d, const QUuid& id) {
        d.execute(QStringLiteral("DELETE FROM histories WHERE id = ?"), { SqlValue(UUIDText::lowercase(id)) });
    };
    QList<HistoryListEntry> entries = read().entries;

    // The newest deleted, then its number taken by a copy in a later write.
    const qint64 newestRow = rowOf(newest.id);
    db->write([&](Database& d) { remove(d, newest.id); });
    const QUuid taker = QUuid::createUuid();
    db->write([&](Database& d) { insertAt(d, newestRow, taker); });
    HistoryEntriesUpdate update = read();
    EXPECT_EQ(update.removed, QList<QUuid>{ newest.id });
    EXPECT_FALSE(update.addsOnly) << "a row number taken again is no new history";
    applyEntriesUpdate(entries, update);
    EXPECT_EQ(sortedIDs(entries), sortedIDs(wholeRead()));

    // In one write: the taker deleted and written again under its id in a new row, another history taking its
    // old number, and the first history's number taken after it is deleted.
    const qint64 firstRow = rowOf(first.id);
    const QUuid second = QUuid::createUuid();
    const QUuid third = QUuid::createUuid();
    db->write([&](Database& d) {
        remove(d, taker);
        insertAt(d, 100, taker);
        insertAt(d, newestRow, second);
        remove(d, first.id);
        insertAt(d, firstRow, third);
    });
    update = read();
    EXPECT_EQ(update.removed, QList<QUuid>{ first.id });
    EXPECT_FALSE(update.addsOnly);
    applyEntriesUpdate(entries, update);
    EXPECT_EQ(sortedIDs(entries), sortedIDs(wholeRead()));
    EXPECT_EQ(sortedIDs(entries).size(), 3);

    // Written again under its id in a new row, its old row left empty: held already, so no new history.
    db->write([&](Database& d) {
        remove(d, second);
        insertAt(d, 200, second);
    });
    update = read();
    EXPECT_FALSE(update.addsOnly);
    applyEntriesUpdate(entries, update);
    EXPECT_EQ(sortedIDs(entries), sortedIDs(wholeRead()));
}

// Deletes scattered through the table (the oldest, as the history limit trims them, and some in between) are all
// told, and a later read still knows the rows that stayed.
TEST_F(HistoryListDataTest, ScatteredDeletesAreAllToldAndTheRestStayKnown)
{
    QList<History> histories;
    for (int i = 0; i < 8; ++i) {
        histories.append(addHistory(QString::number(i), ContentType::PlainText, 10 * i, 10 * i));
    }
    HistoryEntriesFeed feed(*db);
    const auto read = [&] { return db->read([&](Database& d) { return feed.read(d); }); };
    const auto sorted = [](QList<QUuid> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    QList<HistoryListEntry> entries = read().entries;

    const QList<History> doomed{ histories[0], histories[1], histories[4], histories[6] };
    db->write([&](Database& d) { deleteHistoriesIgnoringErrors(d, doomed); });
    const History added = addHistory("added", ContentType::PlainText, 100, 100);
    HistoryEntriesUpdate update = read();
    EXPECT_EQ(sorted(update.removed), sorted({ histories[0].id, histories[1].id, histories[4].id, histories[6].id }));
    EXPECT_EQ(idsOf(update.entries), QList<QUuid>{ added.id });
    applyEntriesUpdate(entries, update);

    db->write([&](Database& d) { deleteHistoriesIgnoringErrors(d, { histories[7], added }); });
    update = read();
    EXPECT_EQ(sorted(update.removed), sorted({ histories[7].id, added.id }));
    applyEntriesUpdate(entries, update);
    EXPECT_EQ(sorted(idsOf(entries)), sorted({ histories[2].id, histories[3].id, histories[5].id }));
}

TEST_F(HistoryListDataTest, MoreChangesThanTheJournalKeepsAreReadWhole)
{
    addHistory("first", ContentType::PlainText, 10, 20);
    HistoryEntriesFeed feed(*db);
    const auto read = [&] { return db->read([&](Database& d) { return feed.read(d); }); };
    ASSERT_TRUE(read().complete);
    db->write([&](Database& d) {
        QList<History::Draft> drafts;
        for (qsizetype i = 0; i <= RowChangeJournal::capacity; ++i) {
            drafts.append(ActionsTest::datedHistoryDraft(QString::number(i), {}, ContentType::PlainText, i, i));
        }
        insertDrafts(d, drafts);
    });
    const HistoryEntriesUpdate update = read();
    EXPECT_TRUE(update.complete);
    EXPECT_EQ(update.entries.size(), RowChangeJournal::capacity + 2);
}

TEST_F(HistoryListDataTest, RowsKeepTheStartOfTheTitleButDescribeTheWholeOne)
{
    HistoryMetadata link;
    link.urlName = QStringLiteral("  Example Page \n");
    const History web = addHistory("https://example.com/x", ContentType::URL, 1, 1, {}, link);
    const History longText = addHistory(QString(1200, u'y'), ContentType::PlainText, 2, 2, "recognised");
    const History empty = addHistory({}, ContentType::PlainText, 3, 3);

    const auto rows = loadHistoryRows(*db, { web.id, longText.id, empty.id, QUuid::createUuid() });
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[web.id]->linkTitle, QStringLiteral("Example Page"));
    EXPECT_EQ(rows[web.id]->text, QStringLiteral("https://example.com/x"));
    EXPECT_EQ(rows[web.id]->details->plainText(), QStringLiteral("example.com"));
    EXPECT_EQ(rows[longText.id]->history.title.size(), maximumTitleLength);
    EXPECT_TRUE(rows[longText.id]->history.textContent.isEmpty());
    EXPECT_EQ(rows[longText.id]->details->plainText(), QStringLiteral("1200 characters"));
    EXPECT_EQ(rows[longText.id]->typeDescription, QStringLiteral("Plain Text"));
    EXPECT_TRUE(rows[empty.id]->text.isEmpty());
    EXPECT_FALSE(rows[empty.id]->hasThumbnail);
}

TEST_F(HistoryListDataTest, HistoriesByIDKeepTheOrderAskedForAcrossStatements)
{
    QList<QUuid> ids;
    for (int i = 0; i < 900; ++i) {
        ids.append(addHistory(QString::number(i), ContentType::PlainText, i, i).id);
    }
    std::reverse(ids.begin(), ids.end());
    ids.insert(450, QUuid::createUuid()); // gone meanwhile
    const QList<History> histories = fetchHistoriesByID(db.get(), ids);
    ASSERT_EQ(histories.size(), 900);
    EXPECT_EQ(histories.first().title, QStringLiteral("899"));
    EXPECT_EQ(histories.last().title, QStringLiteral("0"));
    EXPECT_TRUE(fetchHistoriesByID(nullptr, ids).isEmpty());
}

// The query holds what it read: a change of filter or order is listed before setQuery() returns, with no read.
TEST_F(HistoryListDataTest, TheQueryListsAFilterOrOrderChangeFromWhatItHoldsAndFollowsCommits)
{
    const History note = addHistory(QStringLiteral("note"), ContentType::PlainText, 300, 100);
    const History shot = addHistory(QStringLiteral("shot"), ContentType::Image, 100, 200);
    int listings = 0;
    HistoryListQuery query(db, [&] { ++listings; });
    query.setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
    EXPECT_FALSE(query.isLoaded());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.isLoaded(); }));
    EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ shot.id, note.id }));

    const int before = listings;
    query.setQuery(HistoryList::All, HistorySortOrder::DateCreated, std::nullopt);
    EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ note.id, shot.id }));
    query.setQuery(HistoryList::Image, HistorySortOrder::DateCreated, std::nullopt);
    EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ shot.id }));
    EXPECT_EQ(listings, before + 2);

    const History later = addHistory(QStringLiteral("later"), ContentType::Image, 400, 400);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return idsOf(query.listed()) == QList<QUuid>({ later.id, shot.id }); }));

    // Stopped, it lists nothing and follows nothing until it is asked again.
    query.stop();
    EXPECT_TRUE(query.isLoaded());
    EXPECT_TRUE(query.listed().isEmpty());
    addHistory(QStringLiteral("unseen"), ContentType::Image, 500, 500);
    query.setQuery(HistoryList::Image, HistorySortOrder::DateCreated, std::nullopt);
    EXPECT_FALSE(query.isLoaded());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 3; }));
}

// A copy made while the list is shown changes one row: the query relists it alone and says that only it changed,
// so the model compares that row, not every one.
TEST_F(HistoryListDataTest, ACommittedCopyIsListedAsTheOnlyChange)
{
    addHistory(QStringLiteral("old"), ContentType::PlainText, 100, 100);
    const History shot = addHistory(QStringLiteral("shot"), ContentType::Image, 200, 200);
    HistoryListQuery query(db, {});
    query.setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.isLoaded(); }));
    EXPECT_FALSE(query.takeChanged()); // listed whole: any row may differ
    EXPECT_EQ(query.takeChanged(), QList<HistoryListEntry>());

    const History copy = addHistory(QStringLiteral("copy"), ContentType::PlainText, 300, 300);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 3; }));
    EXPECT_EQ(idsOf(query.listed()).first(), copy.id);
    const auto changed = query.takeChanged();
    ASSERT_TRUE(changed);
    EXPECT_EQ(idsOf(*changed), QList<QUuid>{ copy.id });

    // Copied again, the image moves to the top; the filter still lists only what it holds.
    db->write([&](Database& d) { setCopiedAtToNow(d, { shot }); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return idsOf(query.listed()).first() == shot.id; }));
    EXPECT_EQ(idsOf(query.listed()).size(), 3);
    EXPECT_EQ(idsOf(query.takeChanged().value_or(QList<HistoryListEntry>())), QList<QUuid>{ shot.id });
    query.setQuery(HistoryList::Image, HistorySortOrder::DateCopied, std::nullopt);
    EXPECT_EQ(idsOf(query.listed()), QList<QUuid>{ shot.id });
    EXPECT_FALSE(query.takeChanged());
}

TEST_F(HistoryListDataTest, ASearchKeepsTheListingBeforeUntilItsMatchesArriveAndAShortOneFollowsNewHistories)
{
    const History pie = addHistory(QStringLiteral("apple pie"), ContentType::PlainText, 100, 100);
    addHistory(QStringLiteral("banana"), ContentType::PlainText, 200, 200);
    HistoryListQuery query(db, {});
    query.setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 2; }));

    query.setQuery(
        HistoryList::All, HistorySortOrder::DateCopied, HistoryListSearch::make(QStringLiteral("pie"), false));
    EXPECT_FALSE(query.isLoaded());
    EXPECT_EQ(query.listed().size(), 2);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return idsOf(query.listed()) == QList<QUuid>({ pie.id }); }));

    // Too short for the search index: matched in the held start of the texts, which follow new histories.
    query.setQuery(
        HistoryList::All, HistorySortOrder::DateCopied, HistoryListSearch::make(QStringLiteral("pi"), false));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.isLoaded(); }));
    EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ pie.id }));
    const History pizza = addHistory(QStringLiteral("pizza"), ContentType::PlainText, 300, 300);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return idsOf(query.listed()) == QList<QUuid>({ pizza.id, pie.id }); }));
}

// The first rows read apart through a date's index are the start of the whole listing in both orders, dates
// shared by several histories included (they keep the order the whole listing gives them).
TEST_F(HistoryListDataTest, TheFirstPageIsTheStartOfTheWholeListing)
{
    QList<History::Draft> drafts;
    for (int i = 0; i < 40; ++i) {
        // Dates repeat every few histories, and the copy order runs against the capture order.
        drafts.append(ActionsTest::datedHistoryDraft(QStringLiteral("history %1").arg(i), {},
            i % 3 == 0 ? ContentType::Image : ContentType::PlainText, 1000 + i / 4, 5000 - i / 3));
    }
    db->write([&](Database& d) { insertDrafts(d, drafts); });
    const QList<HistoryListEntry> entries
        = db->read([&](Database& d) { return fetchHistoryListEntries(d, historyListEntriesStatement()); });
    for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
        SCOPED_TRACE(int(order));
        const QList<HistoryListEntry> whole = listedHistoryEntries(entries, HistoryList::All, order, nullptr);
        for (const qsizetype count : { 1, 7, 40, 60 }) {
            const auto page = db->read([&](Database& d) { return fetchFirstListedEntries(d, order, count, 40); });
            ASSERT_TRUE(page);
            EXPECT_EQ(page->total, 40);
            EXPECT_EQ(page->entries, whole.mid(0, count)) << count;
        }
        EXPECT_FALSE(db->read([&](Database& d) { return fetchFirstListedEntries(d, order, 10, 41); }))
            << "a history this small is read whole at once";
    }
}

// Two copies of one second: the one recorded last is listed on top, whether the list was read whole, read as its
// first page, or had the copy put in among what it held.
TEST_F(HistoryListDataTest, HistoriesOfOneSecondAreListedLatestRecordedFirst)
{
    const History earlier = addHistory(QStringLiteral("earlier"), ContentType::PlainText, 100, 100);
    const History older = addHistory(QStringLiteral("older"), ContentType::PlainText, 200, 200);
    const History newer = addHistory(QStringLiteral("newer"), ContentType::PlainText, 200, 200);
    for (const HistorySortOrder order : { HistorySortOrder::DateCopied, HistorySortOrder::DateCreated }) {
        SCOPED_TRACE(int(order));
        EXPECT_EQ(listed({}, HistoryList::All, order), QStringList({ "newer", "older", "earlier" }));
        const auto page = db->read([&](Database& d) { return fetchFirstListedEntries(d, order, 2, 0); });
        ASSERT_TRUE(page);
        EXPECT_EQ(idsOf(page->entries), QList<QUuid>({ newer.id, older.id }));
    }

    HistoryListQuery query(db, {});
    query.setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 3; }));
    const History newest = addHistory(QStringLiteral("newest"), ContentType::PlainText, 200, 200);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 4; }));
    EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ newest.id, newer.id, older.id, earlier.id }));
}

// The window's Copy writes the new copy date on the database's writer thread while the monitor may be storing a
// newer copy of the same second on its own: the two commits land in either order, and the list may read them
// together or one by one. A copy made again keeps its row, so whichever lands last, the newer copy stays above it
// in the order of creation, and the history copied again comes first in the order of copies.
TEST_F(HistoryListDataTest, AHistoryCopiedAgainAfterANewerCopyOfItsSecondStaysBelowItInTheOrderOfCreation)
{
    const struct {
        const char* name;
        bool readBetween;
    } cases[] = { { "read after each commit", true }, { "the commits made one after the other", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = makeTestDatabase();
        const History oldest = addHistory(QStringLiteral("oldest"), ContentType::PlainText, 100, 100);
        HistoryListQuery query(db, {});
        query.setQuery(HistoryList::All, HistorySortOrder::DateCreated, std::nullopt);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 1; }));
        const History copied = addHistory(QStringLiteral("copied"), ContentType::PlainText, 200, 200);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return query.listed().size() == 2; }));

        // The newer copy trims the oldest history; then the first one's copy date is written.
        History::Draft newer = ActionsTest::datedHistoryDraft("newer", {}, ContentType::PlainText, 200, 200);
        db->write([&](Database& d) {
            insertDrafts(d, QList<History::Draft>{ newer });
            deleteHistoriesIgnoringErrors(d, { oldest });
        });
        if (c.readBetween) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return idsOf(query.listed()).contains(*newer.id); }));
        }
        db->write([&](Database& d) { setCopiedAtToNow(d, { copied }); });
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            const QList<HistoryListEntry>& listed = query.listed();
            return listed.size() == 2 && std::any_of(listed.begin(), listed.end(), [&](const HistoryListEntry& entry) {
                return entry.id == copied.id && entry.copiedAt != 200;
            });
        }));
        EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ *newer.id, copied.id }));
        EXPECT_EQ(queried({}, HistoryList::All, HistorySortOrder::DateCreated), QStringList({ "newer", "copied" }));
        query.setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
        EXPECT_EQ(idsOf(query.listed()), QList<QUuid>({ copied.id, *newer.id }));
    }
}

// However the first page and the whole read arrive, every listing given is the start of the final one, counts
// every history and says whether rows are still to come; the whole listing replaces it, and a filter asked for
// in between is listed once every entry is there.
TEST_F(HistoryListDataTest, AFirstPageIsListedUntilEveryEntryArrives)
{
    QList<History::Draft> drafts;
    for (int i = 0; i < 3000; ++i) {
        drafts.append(ActionsTest::datedHistoryDraft(
            QStringLiteral("history %1").arg(i), {}, ContentType::PlainText, 1000 + i, 1000 + i));
    }
    db->write([&](Database& d) { insertDrafts(d, drafts); });
    struct Listing {
        QList<QUuid> ids;
        bool partial = false;
        qint64 count = 0;
    };
    QList<Listing> listings;
    std::unique_ptr<HistoryListQuery> query;
    query = std::make_unique<HistoryListQuery>(
        db,
        [&] {
            listings.append({ idsOf(query->listed()), query->isPartial(), query->listedCount() });
        },
        5, 100);
    query->setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query->isLoaded() && !query->isPartial(); }));
    ASSERT_FALSE(listings.isEmpty());
    const QList<QUuid> whole = idsOf(query->listed());
    ASSERT_EQ(whole.size(), 3000);
    EXPECT_EQ(whole.first(), *drafts.last().id);
    for (const Listing& listing : std::as_const(listings)) {
        EXPECT_EQ(listing.count, 3000);
        EXPECT_EQ(listing.ids, whole.mid(0, listing.partial ? 5 : 3000));
    }
    EXPECT_FALSE(listings.last().partial);
    // A queue reads one statement at a time, in the order asked: the page comes first.
    EXPECT_TRUE(listings.first().partial) << "the first rows are listed before every entry is read";

    // A filter asked for while only the page is there waits for every entry; it never lists from the page.
    query = std::make_unique<HistoryListQuery>(
        db,
        [&] {
            listings.append({ idsOf(query->listed()), query->isPartial(), query->listedCount() });
        },
        5, 100);
    listings.clear();
    query->setQuery(HistoryList::All, HistorySortOrder::DateCopied, std::nullopt);
    query->setQuery(HistoryList::Image, HistorySortOrder::DateCopied, std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return query->isLoaded() && !query->isPartial(); }));
    EXPECT_TRUE(query->listed().isEmpty());
    for (const Listing& listing : std::as_const(listings)) {
        EXPECT_FALSE(listing.partial) << "the page was asked for every history, not for images";
    }
}

// Whether a few histories changed (a copy) or many, an update keeps the order of the entries held, puts changed
// entries in their place, drops the removed ones and adds the new ones at the end; relisting gives what listing
// the updated entries whole gives.
TEST(HistoryEntriesUpdate, FewOrManyChangesGiveWhatAWholeReadGives)
{
    const auto entryAt = [](int i, qint64 copiedAt) {
        HistoryListEntry entry;
        entry.id = QUuid::fromRfc4122(QByteArray(15, '\1') + char(i));
        entry.copiedAt = copiedAt;
        entry.createdAt = i;
        entry.traits.kind = i % 2 ? ContentType::PlainText : ContentType::Image;
        return entry;
    };
    struct Case {
        int changed;
        int added;
        int removed;
    };
    for (const Case c : { Case{ 1, 0, 0 }, Case{ 0, 1, 0 }, Case{ 0, 0, 1 }, Case{ 3, 2, 2 }, Case{ 20, 0, 0 },
             Case{ 0, 20, 0 }, Case{ 0, 0, 20 }, Case{ 18, 18, 18 } }) {
        SCOPED_TRACE(
            testing::Message() << c.changed << " changed, " << c.added << " added, " << c.removed << " removed");
        QList<HistoryListEntry> held;
        for (int i = 0; i < 60; ++i) {
            held.append(entryAt(i, 1000 + i % 7));
        }
        HistoryEntriesUpdate update;
        update.complete = false;
        QList<HistoryListEntry> expected;
        for (int i = 0; i < 60; ++i) {
            if (i >= 60 - c.removed) {
                update.removed.append(held[i].id);
            } else if (i % 3 == 0 && i / 3 < c.changed) {
                update.entries.append(entryAt(i, 2000 + i));
                expected.append(update.entries.last());
            } else {
                expected.append(held[i]);
            }
        }
        for (int i = 0; i < c.added; ++i) {
            update.entries.append(entryAt(100 + i, 1003));
            expected.append(update.entries.last());
        }
        for (const HistoryList list : { HistoryList::All, HistoryList::Image }) {
            QList<HistoryListEntry> listed = listedHistoryEntries(held, list, HistorySortOrder::DateCopied, nullptr);
            relistHistoryEntries(listed, update, list, HistorySortOrder::DateCopied, nullptr);
            const QList<HistoryListEntry> whole
                = listedHistoryEntries(expected, list, HistorySortOrder::DateCopied, nullptr);
            // Entries of one date may stand in another order after a relisting; the set of each date is the same.
            ASSERT_EQ(listed.size(), whole.size());
            for (qsizetype i = 0; i < listed.size(); ++i) {
                EXPECT_EQ(listed[i].copiedAt, whole[i].copiedAt) << i;
            }
            QList<QUuid> listedIDs;
            QList<QUuid> wholeIDs;
            for (qsizetype i = 0; i < listed.size(); ++i) {
                listedIDs.append(listed[i].id);
                wholeIDs.append(whole[i].id);
            }
            std::sort(listedIDs.begin(), listedIDs.end());
            std::sort(wholeIDs.begin(), wholeIDs.end());
            EXPECT_EQ(listedIDs, wholeIDs);
        }
        applyEntriesUpdate(held, update);
        EXPECT_EQ(held, expected);
    }
}
