// Starts the real program on a user folder with one folder and one unsorted snippet, under Xvfb with openbox and a
// private session bus, and organises snippets as a user would: dragging a snippet onto a folder with the mouse,
// and writing a new snippet in the editor with the keyboard, whose abbreviation then expands in a GTK entry.
#include "Store/Folder/Folder.h"
#include "Store/Folder/FolderActions.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QRect>

using namespace std::chrono_literals;

namespace {

using namespace DesktopDriver;

// The sidebar's rows with every section expanded: a header is 20 pixels high, a row 28. The folder "Work" is the
// first row of the third section.
constexpr int sectionHeight = 20;
constexpr int rowHeight = 28;
constexpr int workFolderCenter = 3 * sectionHeight + (8 + 2) * rowHeight + rowHeight / 2;

QString activeWindowName()
{
    QByteArray out;
    xdotool({ QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") }, &out);
    return QString::fromUtf8(out.trimmed());
}

bool typeText(const QString& text)
{
    TestSupport::spin(300ms);
    const bool typed = xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text });
    TestSupport::spin(300ms);
    return typed;
}

// Moves the pointer to a point of the window (xdotool places it relative to the window itself, whatever frame
// the window manager put around it).
bool mouseTo(const QByteArray& window, const QPoint& point)
{
    return xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
        QString::number(point.x()), QString::number(point.y()) });
}

// Each case starts the program afresh on the folder and the snippet, with the unsorted snippets shown.
class SnippetsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshHome({ { "selectedList", QStringLiteral("Unsorted") },
            { "sidebarExpandedItems", QStringLiteral("ClipboardSection,SnippetsSection,FolderSection") } });
        prepopulate();
        s_output.clear();
        s_app = startQuorvane();
        ASSERT_TRUE(waitForMainWindow(QStringLiteral("Unsorted — 1 items?"))) << s_app->readAll().toStdString();
    }

    void TearDown() override { stopQuorvane(s_app); }

    static void prepopulate()
    {
        auto db = StoreSchema::openDatabase(Persistence::shared());
        db->write([](Database& d) {
            s_work = createFolder(d, QStringLiteral("Work"));
            Snippet::Draft snippet;
            snippet.id = QUuid::createUuid();
            snippet.title = QStringLiteral("Drag me");
            snippet.content = QStringLiteral("dragged text");
            insertDrafts(d, QList<Snippet::Draft>{ snippet });
            s_dragged = *snippet.id;
        });
    }

    static QList<Snippet> snippets()
    {
        return programDatabase()->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    }

    static inline const QString mainWindowTitle = QStringLiteral("(Unsorted|All|Work) — .*");
    static QByteArray mainWindow() { return visibleWindow(mainWindowTitle); }

    // Where the program said a list's rows begin inside the main window.
    static std::optional<QPoint> rowsOrigin(const char* list)
    {
        return DesktopDriver::rowsOrigin(*s_app, s_output, QString::fromLatin1(list));
    }

    static inline QProcess* s_app = nullptr;
    static inline QByteArray s_output;
    static inline QUuid s_work;
    static inline QUuid s_dragged;
};

TEST_F(SnippetsEndToEnd, ASnippetDraggedOntoAFolderMovesThere)
{
    const QByteArray window = mainWindow();
    ASSERT_TRUE(activate(window));
    const std::optional<QPoint> sidebar = rowsOrigin("Sidebar");
    const std::optional<QPoint> list = rowsOrigin("Snippet");
    ASSERT_TRUE(sidebar && list) << s_output.toStdString();
    TestSupport::spin(500ms);
    const QPoint start = *list + QPoint(60, 40); // the first row, "Drag me"
    const QPoint end = *sidebar + QPoint(50, workFolderCenter);

    ASSERT_TRUE(mouseTo(window, start));
    TestSupport::spin(200ms);
    ASSERT_TRUE(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    for (int step = 1; step <= 12; ++step) {
        TestSupport::spin(100ms);
        ASSERT_TRUE(mouseTo(window, start + (end - start) * step / 12));
    }
    TestSupport::spin(400ms);
    ASSERT_TRUE(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));

    EXPECT_TRUE(TestSupport::waitUntil(
        [] {
            for (const Snippet& snippet : snippets()) {
                if (snippet.id == s_dragged) {
                    return snippet.folderID == s_work;
                }
            }
            return false;
        },
        10s))
        << "dragged from " << start.x() << "," << start.y() << " to " << end.x() << "," << end.y() << "\n"
        << (s_output += s_app->readAll()).toStdString();
}

TEST_F(SnippetsEndToEnd, ASnippetWrittenInTheEditorExpandsInAGtkEntry)
{
    ASSERT_TRUE(activate(mainWindow()));
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+n") }));
    TestSupport::spin(1s); // the new snippet is selected and its title field takes the typing
    ASSERT_TRUE(typeText(QStringLiteral("Greeting")));
    ASSERT_TRUE(typeKeys({ QStringLiteral("Tab") }));
    ASSERT_TRUE(typeText(QStringLiteral("qkr")));
    ASSERT_TRUE(typeKeys({ QStringLiteral("Tab") }));
    ASSERT_TRUE(typeText(QStringLiteral("Kind regards")));
    // Going to the history list ends the edit.
    ASSERT_TRUE(typeKeys({ QStringLiteral("ctrl+1") }));

    ASSERT_TRUE(TestSupport::waitUntil(
        [] {
            for (const Snippet& snippet : snippets()) {
                if (snippet.title == u"Greeting" && snippet.abbreviation == u"QKR"
                    && snippet.content == u"Kind regards") {
                    return true;
                }
            }
            return false;
        },
        10s))
        << "the snippet was not stored as typed";

    QProcess entry;
    entry.start(QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=QuorvaneSnippet") });
    ASSERT_TRUE(entry.waitForStarted());
    ASSERT_TRUE(TestSupport::waitUntil([] { return activeWindowName() == u"QuorvaneSnippet"; }, 15s));
    TestSupport::spin(500ms);
    ASSERT_TRUE(typeText(QStringLiteral("qkr")));
    TestSupport::spin(2s); // the abbreviation is erased and the snippet pasted
    ASSERT_TRUE(typeKeys({ QStringLiteral("Return") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return entry.state() == QProcess::NotRunning; }, 10s));
    EXPECT_EQ(entry.readAllStandardOutput().trimmed(), "Kind regards");
}

} // namespace
