#include "Store/ActionsTestSupport.h"

#include "Core/NotificationCenter.h"
#include "Database/DatabaseError.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "SharedValues/Shared.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ActionsTest;

namespace {

QByteArray imageBytes(const char* format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct Alert {
    QString message;
    QString informativeText;
};

class HistoryActionsTest : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    FakePasteboard pasteboard;
    FakeDesktop desktop;
    QTemporaryDir folder;
    QList<Alert> alerts;
    int beforeOpenCount = 0;

    void SetUp() override { TestSupport::resetUserFolders(); }

    ActionAlert recordAlert()
    {
        return [this](QWidget*, const QString& message, const QString& informative) {
            alerts.append({ message, informative });
        };
    }
    std::function<void()> countBeforeOpen()
    {
        return [this] { ++beforeOpenCount; };
    }

    // An existing file in the test's folder.
    QUrl makeFile(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
        return QUrl::fromLocalFile(file.fileName());
    }

    History add(ContentType type, const QString& title, const QList<StoredRow>& rows)
    {
        return insertHistory(*db, type, title, rows);
    }

    bool copyBack(const QList<History>& histories)
    {
        return db->write([&](Database& database) { return copyToPasteboard(database, histories, pasteboard); });
    }

    qsizetype historyCount()
    {
        return *db->read([](Database& d) { return fetchCount(d, Request(History::table())); });
    }
    qsizetype itemCount()
    {
        return *db->read([](Database& d) { return fetchCount(d, Request(PasteboardItem::table())); });
    }
};

const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);

} // namespace

TEST_F(HistoryActionsTest, CopyBackWritesAllItemsInHistoryOrderMarkingEachHistorysFirstItem)
{
    const History second = add(ContentType::PlainText, "b", { { text, "b1", 0 }, { text, "b2", 1 } });
    const History first = add(ContentType::RTF, "a", { { rtf, "{\\rtf1 a}", 0 }, { text, "a", 0 } });
    const History unreadable = add(ContentType::Image, "gone", { { png, QByteArray(10, 'x'), 0, true } });
    for (const QString& name : QDir(Persistence::shared().assetsPath()).entryList(QDir::Files)) {
        QFile::remove(Persistence::shared().assetsPath() + u'/' + name);
    }

    EXPECT_TRUE(copyBack({ first, unreadable, second }));

    ASSERT_EQ(pasteboard.writes().size(), 1);
    const QList<PasteboardItemData> items = pasteboard.writes().first();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].types(), QStringList({ rtf, text, transient }));
    EXPECT_EQ(items[1].string(text), "b1");
    EXPECT_TRUE(items[1].hasType(transient));
    EXPECT_EQ(items[2].string(text), "b2");
    EXPECT_FALSE(items[2].hasType(transient));
    EXPECT_EQ(pasteboard.clearCount(), 1);

    EXPECT_GT(copiedAtOf(*db, first), longAgo);
    EXPECT_GT(copiedAtOf(*db, second), longAgo);
    EXPECT_EQ(copiedAtOf(*db, unreadable), longAgo) << "a history with nothing written is not moved up";
}

TEST_F(HistoryActionsTest, CopyBackWithNothingToWriteLeavesThePasteboardAlone)
{
    const History empty = add(ContentType::Data, "", {});
    for (const QList<History>& histories : { QList<History>(), QList<History>{ empty } }) {
        EXPECT_FALSE(copyBack(histories));
    }
    EXPECT_EQ(pasteboard.clearCount(), 0);
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_EQ(copiedAtOf(*db, empty), longAgo);
}

TEST_F(HistoryActionsTest, CopyBackThatThePasteboardRefusesMarksNothing)
{
    const History history = add(ContentType::PlainText, "a", { { text, "a" } });
    pasteboard.setFailWrites(true);
    EXPECT_FALSE(copyBack({ history }));
    EXPECT_EQ(copiedAtOf(*db, history), longAgo);
}

TEST_F(HistoryActionsTest, CopyAsPlainTextWritesOnlyTheTextRowsOfTextualHistories)
{
    const History image = add(ContentType::Image, "", { { png, imageBytes("PNG") } });
    const History file = add(ContentType::File, "", { fileRow(makeFile("f.txt")) });
    const History data = add(ContentType::Data, "", { { "com.example.private", "x" } });
    const History rtfOnly = add(ContentType::RTF, "", { { rtf, "{\\rtf1 x}" } });
    const History link = add(ContentType::URL, "https://example.com",
        { { "public.url", "https://example.com" }, { text, "https://example.com" } });
    const History rich = add(ContentType::RTF, "", { { rtf, "{\\rtf1 y}" }, { text, "y" } });

    struct Case {
        const char* name;
        QList<History> histories;
        bool written;
    };
    const Case cases[] = {
        { "only image, file and data", { image, file, data }, false },
        { "rich text without a text row", { rtfOnly }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyAsPlainText(*db, c.histories, pasteboard), c.written);
        EXPECT_EQ(pasteboard.clearCount(), 0);
        EXPECT_TRUE(pasteboard.writes().isEmpty());
    }
    EXPECT_EQ(copiedAtOf(*db, rtfOnly), longAgo);

    EXPECT_TRUE(copyAsPlainText(*db, { rich, image, rtfOnly, link }, pasteboard));
    ASSERT_EQ(pasteboard.writes().size(), 1);
    const QList<PasteboardItemData> items = pasteboard.writes().first();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].types(), QStringList({ text, transient }));
    EXPECT_EQ(items[0].string(text), "y");
    EXPECT_EQ(items[1].types(), QStringList({ text, transient }));
    EXPECT_EQ(items[1].string(text), "https://example.com");
    EXPECT_GT(copiedAtOf(*db, rich), longAgo);
    EXPECT_GT(copiedAtOf(*db, link), longAgo);
    EXPECT_EQ(copiedAtOf(*db, image), longAgo);
    EXPECT_EQ(copiedAtOf(*db, rtfOnly), longAgo);
}

TEST_F(HistoryActionsTest, OpenOpensLinksBeforeFilesAndNeverOtherSchemesFromText)
{
    const QUrl stored = makeFile("notes.txt");
    const History fileHistory = add(ContentType::File, "notes.txt", { fileRow(stored) });
    const History web = add(ContentType::PlainText, "https://example.com/a b", { { text, "x" } });
    const History mail = add(ContentType::PlainText, "mailto:someone@example.com", {});
    const History passwd = add(ContentType::PlainText, "file:///etc/passwd", {});
    const History script = add(ContentType::URL, "javascript:alert(1)", {});

    openHistories(*db, nullptr, countBeforeOpen(), { fileHistory, passwd, web, script, mail }, desktop, recordAlert());

    EXPECT_EQ(desktop.openedURLs(),
        QList<QUrl>({ QUrl("https://example.com/a%20b"), QUrl("mailto:someone@example.com"), stored }));
    EXPECT_EQ(beforeOpenCount, 1);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(HistoryActionsTest, OpenWithNothingToOpenAlertsWithoutRunningBeforeOpen)
{
    QUrl gone = makeFile("gone.txt");
    const History deletedFile = add(ContentType::File, "gone.txt", { fileRow(gone) });
    QFile::remove(gone.toLocalFile());
    const History passwd = add(ContentType::PlainText, "file:///etc/passwd", {});
    const History plain = add(ContentType::PlainText, "just words", {});

    openHistories(*db, nullptr, countBeforeOpen(), { deletedFile, passwd, plain }, desktop, recordAlert());

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, "Failed to Open");
    EXPECT_EQ(alerts[0].informativeText, "Files may have been deleted.");
    EXPECT_EQ(beforeOpenCount, 0);
    EXPECT_TRUE(desktop.openedURLs().isEmpty());

    openHistories(*db, nullptr, countBeforeOpen(), {}, desktop, recordAlert());
    EXPECT_EQ(beforeOpenCount, 1) << "an empty selection only runs beforeOpen";
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(HistoryActionsTest, ShowInFinderRevealsStoredFilesOrAlerts)
{
    const QUrl a = makeFile("a.txt");
    const QUrl b = makeFile("b.txt");
    const History two = add(ContentType::File, "", { fileRow(a, 0), fileRow(b, 1) });
    const History link = add(ContentType::URL, "https://example.com", {});

    showInFinder(*db, nullptr, countBeforeOpen(), { link, two }, desktop, recordAlert());
    EXPECT_EQ(desktop.revealed(), QList<QStringList>({ { a.toLocalFile(), b.toLocalFile() } }));
    EXPECT_EQ(beforeOpenCount, 1);

    for (const QList<History>& histories : { QList<History>(), QList<History>{ link } }) {
        showInFinder(*db, nullptr, countBeforeOpen(), histories, desktop, recordAlert());
    }
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].message, "Failed to Show In Finder");
    EXPECT_EQ(alerts[1].informativeText, "Files may have been deleted.");
    EXPECT_EQ(beforeOpenCount, 1);
    EXPECT_EQ(desktop.revealed().size(), 1);
}

TEST_F(HistoryActionsTest, OpenSourceURLsOpensOnlyWebPages)
{
    History web = add(ContentType::PlainText, "", {});
    web.metadata.sourceURL = "https://example.com/page";
    History local = add(ContentType::PlainText, "", {});
    local.metadata.sourceURL = "file:///etc/passwd";
    const History none = add(ContentType::PlainText, "", {});

    openSourceURLs({ local, none, web }, desktop);
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>({ QUrl("https://example.com/page") }));
}

TEST_F(HistoryActionsTest, SharingItemsFollowTheContentType)
{
    const QUrl file = makeFile("shared.txt");
    const QList<History> histories = {
        add(ContentType::Data, "", { { "com.example.private", "x" } }),
        add(ContentType::Color, "#ff0000", { { text, "#ff0000" } }),
        add(ContentType::PlainText, "hello", { { text, "hello" }, { text, "\xff\xfe" }, { text, "again", 1 } }),
        add(ContentType::URL, "https://example.com", { { text, "https://example.com" } }),
        add(ContentType::RTF, "", { { rtf, "{\\rtf1 Rich}" }, { text, "Rich" } }),
        add(ContentType::Image, "",
            { { png, imageBytes("PNG") }, { QString(PasteboardType::jpeg), imageBytes("JPEG") },
                { text, "not an image" } }),
        add(ContentType::File, "", { fileRow(file) }),
    };

    const SharingItems items = sharingItems(*db, histories);

    EXPECT_EQ(items.texts, QStringList({ "hello", "again" }));
    EXPECT_EQ(items.urls, QList<QUrl>({ QUrl("https://example.com") }));
    ASSERT_EQ(items.documents.size(), 1u);
    EXPECT_EQ(items.documents[0]->toPlainText(), "Rich");
    EXPECT_EQ(items.images.size(), 2);
    EXPECT_EQ(items.fileURLs, QList<QUrl>({ file }));

    std::unique_ptr<QMenu> menu = shareMenu(items, desktop);
    ASSERT_NE(menu, nullptr);
    menu->actions().first()->trigger();
    ASSERT_EQ(desktop.emails().size(), 1);
    EXPECT_EQ(desktop.emails()[0].text, "hello\nagain\nhttps://example.com\nRich");
    EXPECT_EQ(desktop.emails()[0].files, QList<QUrl>({ file }));
}

TEST_F(HistoryActionsTest, DeleteRemovesRowsAndLeavesFilesUntilTheCallerCommits)
{
    const QByteArray large(200, 'p');
    const History doomed = add(ContentType::Image, "", { { png, large, 0, true }, { text, "small" } });
    const History kept = add(ContentType::Image, "", { { png, large, 0, true } });
    const QString faviconName = UUIDText::uppercase(doomed.id);
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("icon", faviconName));
    const QString assets = Persistence::shared().assetsPath();
    ASSERT_EQ(QDir(assets).entryList(QDir::Files).size(), 2);

    const DeletedHistoryFiles pending = db->write([&](Database& database) {
        DeletedHistoryFiles files = deleteHistories(database, { doomed });
        EXPECT_EQ(QDir(assets).entryList(QDir::Files).size(), 2) << "no file goes before the commit";
        EXPECT_TRUE(FaviconFiles::shared().faviconData(faviconName));
        return files;
    });
    EXPECT_EQ(pending.assetRows().size(), 1) << "only rows kept in the file system";
    EXPECT_EQ(pending.faviconNames(), QStringList({ faviconName }));
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(itemCount(), 1) << "the pasteboard items go with their history";

    pending.remove();
    EXPECT_EQ(QDir(assets).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(FaviconFiles::shared().faviconData(faviconName));
    EXPECT_TRUE(fetchHistory(*db, kept.id));
}

TEST_F(HistoryActionsTest, FailedDeletionKeepsRowsAndFiles)
{
    const History history = add(ContentType::Image, "", { { png, QByteArray(50, 'q'), 0, true } });
    const QString faviconName = UUIDText::uppercase(history.id);
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("icon", faviconName));
    db->write([](Database& d) {
        d.execute("CREATE TRIGGER refuse BEFORE DELETE ON histories BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });

    deleteHistoriesIgnoringErrors(*db, { history });

    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(QDir(Persistence::shared().assetsPath()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(FaviconFiles::shared().faviconData(faviconName));

    db->write([](Database& d) { d.execute("DROP TRIGGER refuse"); });
    deleteHistoriesIgnoringErrors(*db, { history });
    EXPECT_EQ(historyCount(), 0);
    EXPECT_EQ(QDir(Persistence::shared().assetsPath()).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(FaviconFiles::shared().faviconData(faviconName));
}

TEST_F(HistoryActionsTest, SharedReads)
{
    const History history
        = add(ContentType::PlainText, "t", { { text, "g1", 1 }, { rtf, "r0", 0 }, { text, "t0", 0 } });
    EXPECT_EQ(fetchHistory(*db, history.id)->title, "t");
    EXPECT_FALSE(fetchHistory(*db, QUuid::createUuid()));

    const QList<PasteboardItem> rows = db->read([&](Database& d) { return fetchPasteboardItems(d, history.id); });
    QStringList order;
    for (const PasteboardItem& row : rows) {
        order.append(QString::fromUtf8(*row.data));
    }
    EXPECT_EQ(order, QStringList({ "r0", "t0", "g1" }));
}

class SelectInMainWindowTest : public ::testing::Test {
protected:
    const SharedKey<QString> key = SharedKey<QString>::settings("selectedList", "History");
    QList<QUuid> posted;

    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    QMetaObject::Connection connection = QObject::connect(&NotificationCenter::shared(),
        &NotificationCenter::shouldSelectHistory, [this](const QUuid& id) { posted.append(id); });
    ~SelectInMainWindowTest() override { QObject::disconnect(connection); }
};

TEST_F(SelectInMainWindowTest, PostsAtOnceWhenTheHistoryIsShown)
{
    Shared<QString>(key).set("History");
    const QUuid id = QUuid::createUuid();
    selectInMainWindow(id);
    EXPECT_TRUE(posted.isEmpty()) << "the request is a task, not a call";
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, QList<QUuid>({ id }));
}

TEST_F(SelectInMainWindowTest, SwitchesToTheHistoryAndPostsAfterTheDelay)
{
    Shared<QString>(key).set("Snippets");
    const QUuid id = QUuid::createUuid();
    QElapsedTimer clock;
    clock.start();
    selectInMainWindow(id);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shared<QString>(key).get(), "History");
    EXPECT_TRUE(posted.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !posted.isEmpty(); }));
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(posted, QList<QUuid>({ id }));
}

TEST(ActionAlertTest, ShowsAWarningWithoutBlockingModalToItsWindowOrTheApplication)
{
    QWidget window;
    window.show();
    showActionAlert(&window, "Failed to Open", "Files may have been deleted.");
    auto* sheet = window.findChild<QMessageBox*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->icon(), QMessageBox::Warning);
    EXPECT_EQ(sheet->text(), "Failed to Open");
    EXPECT_EQ(sheet->informativeText(), "Files may have been deleted.");
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    ASSERT_EQ(sheet->buttons().size(), 1);
    EXPECT_EQ(sheet->buttons().first()->text(), "OK");

    showActionAlert(nullptr, "<b>Failed</b>", "");
    QMessageBox* free = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->parent() == nullptr) {
            free = box;
        }
    }
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(free->textFormat(), Qt::PlainText);
    QPointer<QMessageBox> closing(free);
    free->buttons().first()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return closing.isNull(); })) << "a closed alert deletes itself";
    sheet->close();
}
