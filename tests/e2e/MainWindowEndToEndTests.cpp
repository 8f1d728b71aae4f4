// Starts the real program on a user folder with three stored histories, under Xvfb with openbox and a
// private session bus, and drives its main window as a user would: with its link, its keys and its menus
// through xdotool, reading the clipboard with xclip, and dropping a file from another program's window.
#include "Core/AppPaths.h"
#include "Database/DatabasePool.h"
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

using namespace DesktopDriver;

const QString mainWindowTitle = QStringLiteral("All — .*");

QString clipboardText()
{
    QByteArray out;
    run(QStringLiteral("xclip"), { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") },
        &out);
    return QString::fromUtf8(out);
}

// What the clipboard gives a program that asks for this target.
QByteArray clipboardAs(const QString& target)
{
    QByteArray out;
    run(QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            target },
        &out);
    return out;
}

// Moves the window elsewhere on the screen through the window manager, as a user drags it; where it is then, once
// the program has learned it too. None when it did not move.
std::optional<QRect> moveElsewhere(const QByteArray& window)
{
    const QRect before = geometry(window);
    const QPoint goal(before.left() > 100 ? 40 : 200, before.top() > 100 ? 60 : 160);
    QRect place;
    if (!xdotool({ QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::fromLatin1(window),
            QString::number(goal.x()), QString::number(goal.y()) })
        || !TestSupport::waitUntil(
            [&] {
                place = geometry(window);
                return place.topLeft() != before.topLeft();
            },
            5s)) {
        return std::nullopt;
    }
    TestSupport::spin(500ms); // the program learns where the window is from the window manager
    return place;
}

// Drags a file from another program's window (the test client, which `arguments` may make offer more) onto the
// history list and drops it there; gives what that program said ("dragged 1" when the list took the drag as it moved).
// That program's drag ends as it drops; it stays until `handled` (10 s at most), since the list reads what was dropped
// from it while it handles the drop.
QByteArray dropFileFromAnotherProgram(const QUrl& url, const QByteArray& mainWindow,
    const std::function<bool()>& handled, const QStringList& arguments = {})
{
    QProcess source;
    source.start(QStringLiteral(QUORVANE_X11_TEST_CLIENT),
        QStringList{
            QStringLiteral("--class"), QStringLiteral("FileManager"), QStringLiteral("--drag"), url.toString() }
            + arguments);
    QByteArray output;
    const bool ready = TestSupport::waitUntil(
        [&] {
            output += source.readAllStandardOutput();
            return output.contains("ready");
        },
        15s);
    EXPECT_TRUE(ready);
    const QByteArray sourceWindow = output.mid(output.indexOf("ready") + 6).trimmed();

    // The two windows side by side, the list in reach.
    EXPECT_FALSE(mainWindow.isEmpty());
    const bool placed = ready && !mainWindow.isEmpty()
        && xdotool({ QStringLiteral("windowmove"), QString::fromLatin1(sourceWindow), QStringLiteral("0"),
            QStringLiteral("0") })
        && xdotool({ QStringLiteral("windowmove"), QString::fromLatin1(mainWindow), QStringLiteral("300"),
            QStringLiteral("200") })
        && activate(mainWindow);
    EXPECT_TRUE(placed);
    if (placed) {
        TestSupport::spin(500ms);
        const QRect from = geometry(sourceWindow);
        const QRect to = geometry(mainWindow);
        const QPoint start = from.center();
        const QPoint end(to.left() + to.width() * 3 / 4, to.top() + to.height() / 2);
        const auto move = [](const QPoint& point) {
            return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) });
        };
        bool dragged = move(start);
        TestSupport::spin(200ms);
        dragged = dragged && xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") });
        for (int step = 1; dragged && step <= 10; ++step) {
            TestSupport::spin(100ms);
            dragged = move(start + (end - start) * step / 10);
        }
        TestSupport::spin(300ms);
        EXPECT_TRUE(dragged && xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                output += source.readAllStandardOutput();
                return output.contains("dragged ");
            },
            15s))
            << output.toStdString();
        EXPECT_TRUE(TestSupport::waitUntil(handled, 10s));
    }
    source.terminate();
    source.waitForFinished(3000);
    return output;
}

// Each case starts the program afresh on the three histories.
class MainWindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome();
        prepopulate();
        s_output.clear();
        s_app = startQuorvane();
        ASSERT_TRUE(waitForMainWindow(QStringLiteral("All — 3 items"))) << s_app->readAll().toStdString();
    }

    void TearDown() override { stopQuorvane(s_app); }

    // "alpha" was copied last and first recorded, "bravo" copied first and recorded last; "charlie" keeps its
    // payload in an asset file.
    static void prepopulate()
    {
        auto db = StoreSchema::openDatabase(Persistence::shared());
        s_asset = UUIDText::uppercase(QUuid::createUuid());
        Persistence::shared().saveAsset(QByteArray(150'000, 'c'), s_asset);
        struct Stored {
            const char* title;
            qint64 createdAt;
            qint64 copiedAt;
        };
        const Stored stored[] = { { "alpha", 100, 300 }, { "bravo", 300, 100 }, { "charlie", 200, 200 } };
        db->write([&](Database& d) {
            for (const Stored& one : stored) {
                History::Draft history;
                history.title = QString::fromUtf8(one.title);
                history.hash = history.title;
                history.contentType = ContentType::PlainText;
                history.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + one.createdAt, Qt::UTC);
                history.copiedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + one.copiedAt, Qt::UTC);
                const bool asAsset = history.title == u"charlie";
                s_ids.insert(history.title,
                    storeHistory(d, history,
                        { { QStringLiteral("public.utf8-plain-text"),
                            asAsset ? s_asset.toUtf8() : history.title.toUtf8(), asAsset } }));
            }
        });
    }

    static QList<History> histories()
    {
        return programDatabase()->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    }

    static bool programSaid(const QByteArray& line)
    {
        return TestSupport::waitUntil(
            [&] {
                s_output += s_app->readAll();
                return s_output.contains(line);
            },
            10s);
    }

    static QByteArray mainWindow() { return visibleWindow(mainWindowTitle); }

    // Asked again until the window manager has activated it: right after a test that ended another program's
    // window (the drop's source), a slow build's first request can be refused.
    static bool activateMainWindow()
    {
        return TestSupport::waitUntil([] { return activate(mainWindow()); }, 10s);
    }

    static inline QProcess* s_app = nullptr;
    static inline QByteArray s_output;
    static inline QString s_asset;
    static inline QHash<QString, QUuid> s_ids;
};

TEST_F(MainWindowEndToEnd, SortingByDateCreatedReordersTheList)
{
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(typeKeys({ QStringLiteral("Home"), QStringLiteral("ctrl+c") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return clipboardText() == QStringLiteral("alpha"); }, 5s))
        << clipboardText().toStdString();

    // View, Sort By, Date Created.
    ASSERT_TRUE(typeKeys({ QStringLiteral("alt+v"), QStringLiteral("s"), QStringLiteral("r") }));
    ASSERT_TRUE(typeKeys({ QStringLiteral("Home"), QStringLiteral("ctrl+c") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return clipboardText() == QStringLiteral("bravo"); }, 5s))
        << clipboardText().toStdString();
    EXPECT_EQ(QSettings(AppPaths::settingsFile(), QSettings::IniFormat).value(QStringLiteral("historiesSortOrder")),
        QStringLiteral("dateCreated"));
}

TEST_F(MainWindowEndToEnd, ALinkOpensTheWindowOnItsHistoryAndDeleteRemovesItWithItsAssetFile)
{
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+w") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return mainWindow().isEmpty(); }, 5s));

    const QString id = UUIDText::lowercase(s_ids.value(QStringLiteral("charlie")));
    ASSERT_TRUE(run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("quorvane://history/") + id }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !mainWindow().isEmpty(); }, 10s));
    EXPECT_TRUE(programSaid("History list selected history " + id.toUtf8()));

    const QString assetPath = Persistence::shared().assetsPath() + u'/' + s_asset;
    ASSERT_TRUE(QFile::exists(assetPath));
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(typeKeys({ QStringLiteral("Delete") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return histories().size() == 2; }, 5s));
    for (const History& history : histories()) {
        EXPECT_NE(history.title, QStringLiteral("charlie"));
    }
    EXPECT_FALSE(QFile::exists(assetPath));
}

TEST_F(MainWindowEndToEnd, AFileDroppedFromAnotherProgramBecomesAHistory)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("dropped report.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("dropped content");
    file.close();

    QSet<QUuid> before;
    for (const History& history : histories()) {
        before.insert(history.id);
    }
    std::optional<History> dropped;
    const QByteArray output = dropFileFromAnotherProgram(QUrl::fromLocalFile(file.fileName()), mainWindow(), [&] {
        for (const History& history : histories()) {
            if (history.contentType == ContentType::File && !before.contains(history.id)) {
                dropped = history;
            }
        }
        return dropped.has_value();
    });
    EXPECT_TRUE(output.contains("dragged 1")) << output.toStdString();
    ASSERT_TRUE(dropped);
    // Titled with its path, as the same file copied is, though the drag offers its address as text.
    EXPECT_EQ(dropped.value_or(History()).title, file.fileName());
}

// A drag out of a password manager carries its marker, here after more formats than the first hundred, all Qt tells a
// drop's receiver of: the list the drag offers still names it, and the drop is refused before anything of it is read.
TEST_F(MainWindowEndToEnd, ADropOfferingAPasswordManagersMarkerIsRefused)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("kept secret.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const qsizetype before = histories().size();

    const QByteArray refused = "A drop marked as not to be recorded is refused";
    const QByteArray output = dropFileFromAnotherProgram(QUrl::fromLocalFile(file.fileName()), mainWindow(),
        [&] {
            s_output += s_app->readAll();
            return s_output.contains(refused) || histories().size() > before;
        },
        { QStringLiteral("--drag-marked"), QStringLiteral("120") });
    EXPECT_TRUE(s_output.contains(refused)) << output.toStdString();
    EXPECT_EQ(histories().size(), before);
}

// A file copied again offers as text what a file manager offers for a file it copies: its path. A dropped file's
// history keeps the drag's text as it came, the file's address unencoded ("file:///…/dropped report.txt"), and a copy
// from a program that offered only a file's address has no text of its own; neither pastes as an address or a path.
TEST_F(MainWindowEndToEnd, AFileCopiedAgainOffersItsPathAsText)
{
    QTemporaryDir folder;
    QFile droppedFile(folder.filePath(QStringLiteral("dropped report.txt")));
    ASSERT_TRUE(droppedFile.open(QIODevice::WriteOnly));
    droppedFile.write("dropped content");
    droppedFile.close();
    std::optional<History> dropped;
    dropFileFromAnotherProgram(QUrl::fromLocalFile(droppedFile.fileName()), mainWindow(), [&] {
        for (const History& history : histories()) {
            if (history.contentType == ContentType::File) {
                dropped = history;
            }
        }
        return dropped.has_value();
    });
    ASSERT_TRUE(dropped) << "the dropped file's history";
    const auto textRows = [](const QUuid& id) {
        QByteArrayList texts;
        for (const PasteboardItem& row : programDatabase()->read(
                 [&](Database& d) { return fetchAll<PasteboardItem>(d, pasteboardItemsOfHistory(id)); })) {
            if (row.type == QLatin1String("public.utf8-plain-text")) {
                texts.append(row.data.value_or(QByteArray()));
            }
        }
        return texts;
    };
    const QByteArrayList droppedTexts = textRows(dropped->id);
    ASSERT_EQ(droppedTexts.size(), 1);
    ASSERT_TRUE(droppedTexts.first().startsWith("file://")) << droppedTexts.first().toStdString();

    const auto copiedAgain = [](const QUuid& id, const QString& path) {
        SCOPED_TRACE(path.toStdString());
        const QString link = UUIDText::lowercase(id);
        ASSERT_TRUE(run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("quorvane://history/") + link }));
        ASSERT_TRUE(programSaid("History list selected history " + link.toUtf8()));
        ASSERT_TRUE(activateMainWindow());
        ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+c") }));
        const QByteArray address = QUrl::fromLocalFile(path).toEncoded();
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] { return clipboardAs(QStringLiteral("text/uri-list")).trimmed() == address; }, 5s))
            << clipboardAs(QStringLiteral("text/uri-list")).toStdString();
        for (const QString& target : { QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain") }) {
            EXPECT_EQ(clipboardAs(target), path.toUtf8()) << target.toStdString();
        }
    };
    copiedAgain(dropped->id, dropped->title);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(textRows(dropped->id), droppedTexts) << "what was stored is kept as it came";

    // A copy of a file whose program offers only its address, made with no window in front.
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+w") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return mainWindow().isEmpty(); }, 5s));
    const QString path = TestSupport::temporaryHome() + QStringLiteral("/quarterly report 2026.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("figures");
    file.close();
    ASSERT_TRUE(run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QStringLiteral("text/uri-list") },
        nullptr, QUrl::fromLocalFile(path).toEncoded() + "\r\n"));
    std::optional<History> addressOnly;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            for (const History& history : histories()) {
                if (history.contentType == ContentType::File && history.title == path) {
                    addressOnly = history;
                }
            }
            return addressOnly.has_value();
        },
        10s));
    ASSERT_TRUE(textRows(addressOnly->id).isEmpty());
    copiedAgain(addressOnly->id, path);
}

TEST_F(MainWindowEndToEnd, ACopyIsFoundAndCopiedAgainWithKeysAlone)
{
    ASSERT_TRUE(activateMainWindow());
    // View, Sort By, Date Created: bravo, charlie, alpha.
    ASSERT_TRUE(typeKeys({ QStringLiteral("alt+v"), QStringLiteral("s"), QStringLiteral("r") }));
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+f"), QStringLiteral("b"), QStringLiteral("r"), QStringLiteral("a"),
        QStringLiteral("v"), QStringLiteral("o") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !visibleWindow(QStringLiteral("All — 1 items?")).isEmpty(); }, 5s));
    ASSERT_TRUE(typeKeys({ QStringLiteral("Down"), QStringLiteral("Return") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return clipboardText() == QStringLiteral("bravo"); }, 5s))
        << clipboardText().toStdString();

    // Escape empties the search, a second one leaves the field for the list.
    ASSERT_TRUE(typeKeys({ QStringLiteral("Escape") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !visibleWindow(QStringLiteral("All — 3 items")).isEmpty(); }, 5s));
    // The list goes on from the row found: the one below it is "charlie", whose text is kept in its asset file.
    ASSERT_TRUE(typeKeys({ QStringLiteral("Escape"), QStringLiteral("Down"), QStringLiteral("Return") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return clipboardText() == QString(150'000, u'c'); }, 5s))
        << clipboardText().left(40).toStdString();
}

// The window's row keys act on the row found from the search field, which binds Ctrl+C and, in the X11 key scheme,
// Ctrl+E (to the end of its line) itself.
TEST_F(MainWindowEndToEnd, TheRowKeysActOnTheRowFoundFromTheSearchField)
{
    ASSERT_NE(clipboardText(), QStringLiteral("bravo"));
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+f"), QStringLiteral("b"), QStringLiteral("r"), QStringLiteral("a") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !visibleWindow(QStringLiteral("All — 1 items?")).isEmpty(); }, 5s));
    ASSERT_TRUE(typeKeys({ QStringLiteral("Down"), QStringLiteral("ctrl+c") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return clipboardText() == QStringLiteral("bravo"); }, 5s))
        << clipboardText().toStdString();

    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+e") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return activeTitle() == "Edit"; }, 5s)) << activeTitle().toStdString();
    ASSERT_TRUE(typeKeys({ QStringLiteral("Escape") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return visibleWindow(QStringLiteral("Edit")).isEmpty(); }, 5s));

    // The focus is back in the field: Escape empties it, and a second one leaves it for the list.
    ASSERT_TRUE(typeKeys({ QStringLiteral("Escape") }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !visibleWindow(QStringLiteral("All — 3 items")).isEmpty(); }, 5s));
    ASSERT_TRUE(typeKeys({ QStringLiteral("Escape") }));
}

// Shift+F10 opens the list's menu for the selected row, as the Menu key does: its last item, Delete, deletes it.
TEST_F(MainWindowEndToEnd, ShiftF10OpensTheSelectedRowsMenu)
{
    const qsizetype stored = histories().size();
    ASSERT_GT(stored, 0);
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(typeKeys({ QStringLiteral("Home"), QStringLiteral("shift+F10") }));
    TestSupport::spin(300ms);
    ASSERT_TRUE(typeKeys({ QStringLiteral("Up"), QStringLiteral("Return") }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return histories().size() == stored - 1; }, 5s));
}

// Ctrl+N is New Snippet also with the focus in the history list, whose rows Up and Down move; held down while the
// X server repeats it, it makes one snippet. The typing then goes into the new snippet's title.
TEST_F(MainWindowEndToEnd, CtrlNInTheHistoryListMakesOneSnippetWhoseTitleTakesTheTyping)
{
    const auto snippets = [] {
        return programDatabase()->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    };
    // The first row, in the order the list shows.
    QList<History> listed = histories();
    ASSERT_GE(listed.size(), 2);
    const bool byCreation = QSettings(AppPaths::settingsFile(), QSettings::IniFormat)
                                .value(QStringLiteral("historiesSortOrder"))
                                .toString()
        == u"dateCreated";
    std::sort(listed.begin(), listed.end(), [&](const History& a, const History& b) {
        return byCreation ? a.createdAt > b.createdAt : a.copiedAt > b.copiedAt;
    });
    ASSERT_TRUE(activateMainWindow());
    // Escape empties the search field and leaves it for the list, should the focus be there; in the list it does
    // nothing. Copying the first row keeps it first.
    ASSERT_TRUE(typeKeys(
        { QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Home"), QStringLiteral("ctrl+c") }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return clipboardText() == listed[0].title; }, 5s))
        << clipboardText().toStdString();
    ASSERT_TRUE(typeKeys({ QStringLiteral("Down"), QStringLiteral("ctrl+c") }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return clipboardText() != listed[0].title; }, 5s)) << "Down moved nothing";

    const qsizetype before = snippets().size();
    TestSupport::spin(300ms);
    ASSERT_TRUE(xdotool({ QStringLiteral("keydown"), QStringLiteral("ctrl+n") }));
    TestSupport::spin(1500ms); // the server repeats the key meanwhile
    // N first: a repeat of it that came after Ctrl was let go would type an "n" into the new title.
    ASSERT_TRUE(xdotool({ QStringLiteral("keyup"), QStringLiteral("n") }));
    ASSERT_TRUE(xdotool({ QStringLiteral("keyup"), QStringLiteral("ctrl") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return snippets().size() > before; }, 10s)) << "no snippet was made";
    TestSupport::spin(1s);
    EXPECT_EQ(snippets().size(), before + 1);

    ASSERT_TRUE(typeKeys({ QStringLiteral("M"), QStringLiteral("e"), QStringLiteral("m"), QStringLiteral("o") }));
    // Going to the history list ends the edit.
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+1") }));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            const QList<Snippet> stored = snippets();
            return std::any_of(stored.begin(), stored.end(), [](const Snippet& s) { return s.title == u"Memo"; });
        },
        10s));
}

// The window comes back where the user moved it, every time it is closed and shown again (a window manager places
// a window mapped again as a new one, unless the window asks for its place), and after the program starts again.
TEST_F(MainWindowEndToEnd, TheWindowComesBackWhereItWasMovedAlsoAfterARestart)
{
    const QByteArray moved = mainWindow();
    ASSERT_FALSE(moved.isEmpty());
    const std::optional<QRect> movedTo = moveElsewhere(moved);
    ASSERT_TRUE(movedTo);
    const QRect place = *movedTo;

    const auto shownAt = [](const QRect& expected) {
        QRect shown;
        const bool same = TestSupport::waitUntil(
            [&] {
                shown = geometry(mainWindow());
                return shown == expected;
            },
            5s);
        if (!same) {
            ADD_FAILURE() << "shown at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                          << shown.height() << " instead of " << expected.x() << "," << expected.y();
        }
        return same;
    };
    for (int round = 0; round < 3; ++round) {
        if (round == 0) {
            ASSERT_TRUE(activateMainWindow());
            ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+w") }));
        } else {
            ASSERT_TRUE(run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("--toggle-main-window") }));
        }
        ASSERT_TRUE(TestSupport::waitUntil([] { return mainWindow().isEmpty(); }, 5s)) << "round " << round;
        ASSERT_TRUE(run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("--toggle-main-window") }));
        ASSERT_TRUE(TestSupport::waitUntil([] { return !mainWindow().isEmpty(); }, 10s)) << "round " << round;
        ASSERT_TRUE(shownAt(place)) << "round " << round;
    }

    // Quit with the window closed, then started again: it opens where it was.
    ASSERT_TRUE(run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("--toggle-main-window") }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return mainWindow().isEmpty(); }, 5s));
    s_app->terminate();
    ASSERT_TRUE(s_app->waitForFinished(10000));
    delete s_app;
    s_app = startQuorvane();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !mainWindow().isEmpty(); }, 20s));
    EXPECT_TRUE(shownAt(place));
}

// The window's own area on the display, without the window manager's frame, and that frame's margins
// (_NET_FRAME_EXTENTS: left, right, top, bottom); none before the window manager framed it.
struct Framed {
    QRect own;
    QMargins frame;
};

std::optional<Framed> framedOnDisplay(const QByteArray& window)
{
    QByteArray info;
    QByteArray extents;
    if (!run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::fromLatin1(window) }, &info)
        || !run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("_NET_FRAME_EXTENTS") }, &extents)) {
        return std::nullopt;
    }
    const auto number = [&](const char* label) {
        const QRegularExpressionMatch match
            = QRegularExpression(QLatin1String(label) + QStringLiteral("\\s*(-?\\d+)")).match(QString::fromUtf8(info));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const QRegularExpressionMatch margins
        = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(QString::fromUtf8(extents));
    if (!margins.hasMatch()) {
        return std::nullopt;
    }
    return Framed{ QRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                       number("Height:")),
        QMargins(margins.captured(1).toInt(), margins.captured(3).toInt(), margins.captured(2).toInt(),
            margins.captured(4).toInt()) };
}

// The window comes back exactly where it was after each restart, also where its frame touches the screen's right
// or bottom edge: its first showing, before the window manager has told its frame, must not move it.
TEST(WindowPlaceEndToEnd, TheWindowComesBackExactlyWhereItWasNearEachEdgeAfterRestarts)
{
    QByteArray display;
    ASSERT_TRUE(xdotool({ QStringLiteral("getdisplaygeometry") }, &display));
    const QList<QByteArray> sides = display.trimmed().split(' ');
    ASSERT_EQ(sides.size(), 2);
    const QRect screen(0, 0, sides[0].toInt(), sides[1].toInt());
    // openbox frames a window with a title bar above it and thin borders: the frame's right and bottom edges lie a
    // few pixels past the window's own area, which stays that far from the edge.
    const QSize size(900, 600);
    const int right = screen.width() - size.width() - 2;
    const int bottom = screen.height() - size.height() - 6;
    const struct {
        const char* name;
        QPoint place;
    } cases[] = {
        { "away from the edges", QPoint(240, 195) },
        { "at the right edge", QPoint(right, 195) },
        { "at the bottom edge", QPoint(240, bottom) },
        { "at the bottom right corner", QPoint(right, bottom) },
    };
    const auto frameText = [](const QRect& area) {
        return QStringLiteral("%1 %2 %3 %4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect saved(c.place, size);
        freshHome({ { "mainWindowFrame", frameText(saved) } });
        for (int start = 0; start < 4; ++start) {
            const std::unique_ptr<QProcess> app(startQuorvane());
            QByteArray window;
            ASSERT_TRUE(
                TestSupport::waitUntil([&] { return !(window = visibleWindow(mainWindowTitle)).isEmpty(); }, 20s))
                << "start " << start << ": " << app->readAll().toStdString();
            // Where it is once the window manager has framed it and the program has seen the frame.
            std::optional<Framed> shown;
            const auto inPlace = [&] { return (shown = framedOnDisplay(window)) && shown->own == saved; };
            const bool placed = TestSupport::waitUntil(inPlace, 5s);
            TestSupport::spin(500ms);
            EXPECT_TRUE(placed && inPlace())
                << "start " << start << ": shown at " << testing::PrintToString(shown ? shown->own : QRect());
            if (shown) {
                EXPECT_TRUE(screen.contains(shown->own.marginsAdded(shown->frame)))
                    << "start " << start << ": framed at "
                    << testing::PrintToString(shown->own.marginsAdded(shown->frame));
            }
            app->terminate();
            ASSERT_TRUE(app->waitForFinished(10000));
            QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
            ASSERT_EQ(settings.value(QStringLiteral("mainWindowFrame")).toString(), frameText(saved))
                << "start " << start << ": saved elsewhere";
        }
    }
}

// Ended by a signal, as `kill` and a desktop session's logout end it (SIGTERM), as Ctrl+C in its terminal does
// (SIGINT) or the terminal's closing (SIGHUP), the program quits as its Quit does: it exits cleanly, and the main
// window, moved and left open, opens where it was at the next start.
TEST(SignalEndToEnd, AProgramEndedByASignalOpensItsMainWindowWhereItWasAtTheNextStart)
{
    const struct {
        const char* name;
        int signal;
    } cases[] = { { "SIGTERM", SIGTERM }, { "SIGINT", SIGINT }, { "SIGHUP", SIGHUP } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome();
        std::unique_ptr<QProcess> app(startQuorvane());
        ASSERT_TRUE(TestSupport::waitUntil([] { return !visibleWindow(mainWindowTitle).isEmpty(); }, 20s))
            << app->readAll().toStdString();
        const std::optional<QRect> movedTo = moveElsewhere(visibleWindow(mainWindowTitle));
        ASSERT_TRUE(movedTo);
        const QRect place = *movedTo;

        ASSERT_EQ(::kill(static_cast<pid_t>(app->processId()), c.signal), 0);
        ASSERT_TRUE(app->waitForFinished(20000));
        const QByteArray output = app->readAll();
        EXPECT_EQ(app->exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(app->exitCode(), 0) << output.toStdString();

        app.reset(startQuorvane());
        QRect shown;
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                shown = geometry(visibleWindow(mainWindowTitle));
                return shown == place;
            },
            20s))
            << "shown at " << testing::PrintToString(shown) << " instead of " << testing::PrintToString(place);
        app->terminate();
        ASSERT_TRUE(app->waitForFinished(10000));
    }
}

// Quitting while the window still reads its rows and makes their thumbnails: the program waits for those
// loads before it destroys what they read, and exits cleanly (under the sanitized build, a report or a leak
// would make the exit status other than 0).
TEST(QuitEndToEnd, QuittingWhileTheListStillLoadsItsRowsExitsCleanly)
{
    freshHome();
    constexpr int imageCount = 120;
    {
        const QByteArray png = ImageFixtures::pngBytes(1600, 1200);
        auto db = StoreSchema::openDatabase(Persistence::shared());
        db->write([&](Database& d) {
            for (int i = 0; i < imageCount; ++i) {
                History::Draft history;
                history.id = QUuid::createUuid();
                history.hash = history.id->toString();
                history.contentType = ContentType::Image;
                storeHistory(d, history, { { QStringLiteral("public.png"), png } });
            }
        });
    }

    const std::unique_ptr<QProcess> app(startQuorvane());
    const QString title = QStringLiteral("All — %1 items").arg(imageCount);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !visibleWindow(title).isEmpty(); }, 30s));
    ASSERT_TRUE(activate(visibleWindow(title)));
    ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+q") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return app->state() == QProcess::NotRunning; }, 60s));
    const QByteArray output = app->readAll();
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(app->exitCode(), 0) << output.toStdString();
}

} // namespace
