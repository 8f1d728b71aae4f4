// Starts the real program with stored histories and snippets under Xvfb with openbox and a private session bus, and
// holds Delete down in each list that deletes, as a user does: xdotool presses the key, the X server repeats it
// on its own for a while, and xdotool lets it go. Each list deletes one row.
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "Xdotool.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>

#include <optional>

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

// Each case starts the program afresh on the same stored histories and snippets, every sidebar section expanded.
class HeldKeysEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        DesktopDriver::freshHome({ { "GlobalShortcuts/showPasteList", QStringLiteral("Ctrl+Alt+P") },
            { "sidebarExpandedItems", QStringLiteral("ClipboardSection,SnippetsSection,FolderSection") } });
        QList<QByteArray> titles;
        for (int i = 0; i < storedHistories; ++i) {
            titles.append("history " + QByteArray::number(i));
        }
        QList<const char*> pointers;
        for (const QByteArray& title : titles) {
            pointers.append(title.constData());
        }
        storePlainTextHistories(pointers);
        programDatabase()->write([this](Database& d) {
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
                m_firstSnippet = m_firstSnippet.isNull() ? *snippet.id : m_firstSnippet;
            }
        });

        m_app = DesktopDriver::startQuorvane();
        ASSERT_TRUE(DesktopDriver::waitForMainWindow(QStringLiteral("All — %1 items").arg(storedHistories)))
            << m_app->readAll().toStdString();
        m_mainWindow = DesktopDriver::visibleWindow(QStringLiteral("All — .*"));
    }

    void TearDown() override { DesktopDriver::stopQuorvane(m_app); }

    // Asked again until the window manager has activated it: a window of the case before may just have closed.
    bool activateMainWindow() const
    {
        return TestSupport::waitUntil([&] { return DesktopDriver::activate(m_mainWindow); }, 10s);
    }

    // A click at a point of the main window (xdotool places it from the window's own corner, whatever its frame).
    bool clickInMainWindow(const QPoint& point) const
    {
        return xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(m_mainWindow),
            QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1") });
    }

    // The first history row, below the menu bar and toolbar and right of the sidebar.
    static constexpr QPoint firstHistoryRow{ 600, 95 };

    QProcess* m_app = nullptr;
    QByteArray m_output;
    QByteArray m_mainWindow;
    QUuid m_firstSnippet;
};

} // namespace

TEST_F(HeldKeysEndToEnd, AHeldDeleteDeletesOneHistoryInTheMainWindow)
{
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(clickInMainWindow(firstHistoryRow));
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(historyCount, storedHistories);
}

// The main menu's Delete acts on the list's selection wherever the window's focus is; in the sidebar, which takes
// no Delete of its own, each repeat of a held key would reach that item and delete the row selected next.
TEST_F(HeldKeysEndToEnd, AHeldDeleteWithTheFocusInTheSidebarDeletesOneHistory)
{
    ASSERT_TRUE(activateMainWindow());
    const std::optional<QPoint> sidebar = DesktopDriver::rowsOrigin(*m_app, m_output, QStringLiteral("Sidebar"));
    ASSERT_TRUE(sidebar) << m_output.toStdString();
    ASSERT_TRUE(clickInMainWindow(firstHistoryRow));
    // The sidebar's "All", already the list shown: the first row of the History section, below its 20-pixel
    // header, 28 pixels high. The click gives the sidebar the keyboard and leaves the list's selection alone.
    TestSupport::spin(300ms);
    ASSERT_TRUE(clickInMainWindow(*sidebar + QPoint(50, 20 + 28 / 2)));
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(historyCount, storedHistories);
    EXPECT_EQ(snippetCount(), storedSnippets);
}

TEST_F(HeldKeysEndToEnd, AHeldDeleteDeletesOneHistoryInThePasteList)
{
    ASSERT_TRUE(activateMainWindow());
    ASSERT_TRUE(key(QStringLiteral("ctrl+alt+p")));
    ASSERT_TRUE(waitUntilActive(QStringLiteral("Paste List"))) << activeWindowName().toStdString();
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(historyCount, storedHistories);
    ASSERT_TRUE(key(QStringLiteral("Escape")));
}

TEST_F(HeldKeysEndToEnd, AHeldDeleteDeletesOneSnippetInTheSnippetList)
{
    // The snippet's link shows the snippets in the main window, titled with their count, with that one selected.
    ASSERT_TRUE(TestSupport::runProgram(QStringLiteral(QUORVANE_EXECUTABLE),
        { QStringLiteral("quorvane://snippet/") + UUIDText::uppercase(m_firstSnippet) }));
    ASSERT_TRUE(waitUntilActive(QStringLiteral(".* — %1 items").arg(storedSnippets)))
        << activeWindowName().toStdString();
    // A click on the first snippet gives the list the keyboard (the snippet rows start 62 pixels down the window).
    ASSERT_TRUE(clickInMainWindow(QPoint(400, 76)));
    ASSERT_TRUE(holdDelete());
    expectOneDeletion(snippetCount, storedSnippets);
}
