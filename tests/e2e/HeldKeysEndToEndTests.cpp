// Starts the real program with stored histories and snippets under Xvfb with openbox and a private session bus, and
// holds Delete down in each list that deletes, as a user does: xdotool presses the key, the X server repeats it
// on its own for a while, and xdotool lets it go. Each list deletes one row.
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "Xdotool.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace std::chrono_literals;

namespace {

using DesktopDriver::key;
using DesktopDriver::waitUntilActive;

// Delete held down long enough for the server to repeat it a score of times, then let go.
bool holdDelete()
{
    TestSupport::spin(300ms);
    if (!xdotool({ QStringLiteral("keydown"), QStringLiteral("Delete") })) {
        return false;
    }
    TestSupport::spin(1500ms); // the hold itself: the server repeats the key meanwhile
    return xdotool({ QStringLiteral("keyup"), QStringLiteral("Delete") });
}

qsizetype historyCount()
{
    return programDatabase()->read([](Database& d) { return fetchAll<History>(d, Request(History::table())).size(); });
}

qsizetype snippetCount()
{
    return programDatabase()->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())).size(); });
}

// Once the count has dropped from `before`, it stays one below it: a deletion still on its way would come soon.
void expectOneDeletion(const std::function<qsizetype()>& count, qsizetype before)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return count() < before; }, 10s)) << "nothing was deleted";
    TestSupport::spin(1500ms);
    EXPECT_EQ(count(), before - 1);
}

constexpr int storedHistories = 12;
constexpr int storedSnippets = 6;

class HeldKeysEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DesktopDriver::freshHome({ { "GlobalShortcuts/showPasteList", QStringLiteral("Ctrl+Alt+P") } });
        QList<QByteArray> titles;
        for (int i = 0; i < storedHistories; ++i) {
            titles.append("history " + QByteArray::number(i));
        }
        QList<const char*> pointers;
        for (const QByteArray& title : titles) {
            pointers.append(title.constData());
        }
        storePlainTextHistories(pointers);
        programDatabase()->write([](Database& d) {
            for (int i = 0; i < storedSnippets; ++i) {
                Snippet::Draft snippet;
                snippet.id = QUuid::createUuid();
                snippet.title = QStringLiteral("snippet %1").arg(i);
                snippet.content = snippet.title;
                // Older than the histories, so that the paste list shows the histories first.
                snippet.createdAt = QDateTime::currentDateTimeUtc().addDays(-30);
                snippet.updatedAt = snippet.createdAt;
                snippet.lastUsedAt = snippet.createdAt;
                insertDrafts(d, QList<Snippet::Draft>{ snippet });
                s_firstSnippet = s_firstSnippet.isNull() ? *snippet.id : s_firstSnippet;
            }
        });

        s_app = DesktopDriver::startQuorvane(QProcess::ForwardedChannels);
        DesktopDriver::waitForMainWindow();
        s_mainWindow = DesktopDriver::visibleWindow(QStringLiteral("All — .*"));
    }

    static void TearDownTestSuite() { DesktopDriver::stopQuorvane(s_app); }

    static bool activateMainWindow() { return DesktopDriver::activate(s_mainWindow); }

    static inline QProcess* s_app = nullptr;
    static inline QByteArray s_mainWindow;
    static inline QUuid s_firstSnippet;
};

} // namespace

// The cases run in order against one program.
TEST_F(HeldKeysEndToEnd, AHeldDeleteDeletesOneHistoryInTheMainWindow)
{
    ASSERT_TRUE(activateMainWindow());
    // A click on the first row, below the menu bar and toolbar and right of the sidebar.
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(s_mainWindow),
        QStringLiteral("600"), QStringLiteral("95"), QStringLiteral("click"), QStringLiteral("1") }));
    const qsizetype before = historyCount();
    ASSERT_EQ(before, storedHistories);
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(historyCount, before);
}

TEST_F(HeldKeysEndToEnd, AHeldDeleteDeletesOneHistoryInThePasteList)
{
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(key(QStringLiteral("ctrl+alt+p")));
    ASSERT_TRUE(waitUntilActive(QStringLiteral("Paste List"))) << activeWindowName().toStdString();
    const qsizetype before = historyCount();
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(historyCount, before);
    ASSERT_TRUE(key(QStringLiteral("Escape")));
}

TEST_F(HeldKeysEndToEnd, AHeldDeleteDeletesOneSnippetInTheSnippetList)
{
    // The snippet's link shows the snippets in the main window, titled with their count, with that one selected.
    ASSERT_TRUE(TestSupport::runProgram(QStringLiteral(QUORVANE_EXECUTABLE),
        { QStringLiteral("quorvane://snippet/") + UUIDText::uppercase(s_firstSnippet) }));
    ASSERT_TRUE(waitUntilActive(QStringLiteral(".* — %1 items").arg(storedSnippets)))
        << activeWindowName().toStdString();
    // A click on the first snippet gives the list the keyboard (the snippet rows start 62 pixels down the window).
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(s_mainWindow),
        QStringLiteral("400"), QStringLiteral("76"), QStringLiteral("click"), QStringLiteral("1") }));
    const qsizetype before = snippetCount();
    ASSERT_EQ(before, storedSnippets);
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(snippetCount, before);
}
