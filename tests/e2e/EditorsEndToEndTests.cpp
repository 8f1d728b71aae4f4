// Starts the real program with two stored texts under Xvfb with openbox and a private session bus, edits the
// latest one in the main window's plain-text editor with keys typed by xdotool, and pastes it from the paste
// list into a GTK entry dialog (zenity), as a user would.
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "Xdotool.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>

#include <optional>

using namespace std::chrono_literals;

namespace {

using DesktopDriver::key;
using DesktopDriver::visibleWindow;
using DesktopDriver::waitUntilActive;

bool type(const QString& text)
{
    TestSupport::spin(300ms);
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text });
}

const QString mainWindowTitle = QStringLiteral("All — .*");

// Each case starts the program afresh on two stored texts.
class EditorsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        DesktopDriver::freshHome({ { "GlobalShortcuts/showPasteList", QStringLiteral("Ctrl+Alt+P") } });
        storePlainTextHistories({ "older text", "first draft" });
        s_app = DesktopDriver::startQuorvane();
        ASSERT_TRUE(DesktopDriver::waitForMainWindow(QStringLiteral("All — 2 items")))
            << s_app->readAll().toStdString();
    }

    void TearDown() override { DesktopDriver::stopQuorvane(s_app); }

    static QList<History> histories()
    {
        return programDatabase()->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    }

    static QStringList titles()
    {
        QStringList found;
        for (const History& history : histories()) {
            found.append(history.title);
        }
        found.sort();
        return found;
    }

    static std::optional<History> history(const QString& title)
    {
        for (const History& found : histories()) {
            if (found.title == title) {
                return found;
            }
        }
        return std::nullopt;
    }

    // The latest history, "first draft", edited in its sheet: everything typed anew, then Save.
    static void editTheLatestHistory(const QString& text)
    {
        const QByteArray mainWindow = visibleWindow(mainWindowTitle);
        ASSERT_FALSE(mainWindow.isEmpty());
        ASSERT_TRUE(
            xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(mainWindow) }));
        // A click on the first row, below the menu bar and toolbar and right of the sidebar.
        ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(mainWindow),
            QStringLiteral("600"), QStringLiteral("95"), QStringLiteral("click"), QStringLiteral("1") }));
        ASSERT_TRUE(key(QStringLiteral("ctrl+e")));
        ASSERT_TRUE(waitUntilActive(QStringLiteral("Edit"))) << activeWindowName().toStdString();
        ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(type(text));
        ASSERT_TRUE(key(QStringLiteral("alt+s")));
        ASSERT_TRUE(TestSupport::waitUntil([] { return visibleWindow(QStringLiteral("Edit")).isEmpty(); }, 10s));
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                return titles() == QStringList({ "older text", text });
            },
            10s))
            << titles().join(u'|').toStdString();
    }

    static inline QProcess* s_app = nullptr;
};

} // namespace

TEST_F(EditorsEndToEnd, AnEditSavedInThePlainTextEditorIsWhatThePasteListPastesNext)
{
    ASSERT_NO_FATAL_FAILURE(editTheLatestHistory(QStringLiteral("second draft, by hand")));

    // The paste list's first row is the edited history; Return types it into the dialog.
    QProcess entry;
    entry.start(QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=Entry") });
    ASSERT_TRUE(entry.waitForStarted());
    ASSERT_TRUE(waitUntilActive(QStringLiteral("Entry")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+alt+p")));
    ASSERT_TRUE(waitUntilActive(QStringLiteral("Paste List")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntilActive(QStringLiteral("Entry")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return entry.state() == QProcess::NotRunning; }, 10s));
    EXPECT_EQ(entry.readAllStandardOutput().trimmed(), QByteArray("second draft, by hand"));
}

// The edited history hashes as a copy of its text does: copying that text again only marks it copied.
TEST_F(EditorsEndToEnd, CopyingTheEditedTextAgainFindsTheEditedHistory)
{
    const QString edited = QStringLiteral("second draft, by hand");
    ASSERT_NO_FATAL_FAILURE(editTheLatestHistory(edited));
    const auto before = history(edited);
    ASSERT_TRUE(before);
    // Copied in another program: copies made while Quorvane's own window is in front are not recorded.
    QProcess other;
    other.start(QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=Other") });
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(waitUntilActive(QStringLiteral("Other")));
    // Dates are whole seconds: a copy in the second of the paste before would leave the date as it was.
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return QDateTime::currentDateTimeUtc() > before->copiedAt.addSecs(1); }, 3s));
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QStringLiteral("UTF8_STRING"), QStringLiteral("-i") });
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(edited.toUtf8());
    xclip.closeWriteChannel();
    // xclip leaves a child behind to serve the selection; its own process ends at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 10s));

    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            const auto now = history(edited);
            return now && now->copiedAt > before->copiedAt;
        },
        10s));
    EXPECT_EQ(histories().size(), 2);
    other.kill();
    other.waitForFinished();
}

namespace {

// A history of each editor, unchanged in its sheet while Alt+S is pressed twice: Save is off until the first change,
// and the letter goes nowhere, so the second Alt+S finds Save still off and Escape leaves the history as stored.
class AltChordsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DesktopDriver::freshHome();
        StoreSchema::openDatabase(Persistence::shared())->write([](Database& d) {
            storeTextHistory(d, QStringLiteral("plain words"), QDateTime::currentDateTimeUtc().addSecs(-60));
            History::Draft rich;
            rich.title = QStringLiteral("rich words");
            rich.hash = rich.title;
            rich.contentType = ContentType::RTF;
            rich.copiedAt = QDateTime::currentDateTimeUtc().addSecs(-30);
            rich.createdAt = rich.copiedAt;
            storeHistory(d, rich,
                { { PasteboardType::rtf, QByteArray(R"({\rtf1\ansi {\b rich} words})") },
                    { PasteboardType::string, QByteArray("rich words") } });
        });
        s_app = DesktopDriver::startQuorvane(QProcess::ForwardedChannels);
        DesktopDriver::waitForMainWindow(QStringLiteral("All — 2 items"));
    }

    static void TearDownTestSuite() { DesktopDriver::stopQuorvane(s_app); }

    // Opens the history's sheet from the main window, presses Alt+S twice, then Escape.
    static void pressAltSTwiceInTheSheetOf(const QString& title)
    {
        const std::optional<History> history = storedHistory(title);
        ASSERT_TRUE(history);
        // The link selects the history in the main window and brings the window up.
        ASSERT_TRUE(TestSupport::runProgram(QStringLiteral(QUORVANE_EXECUTABLE),
            { QStringLiteral("quorvane://history/") + UUIDText::lowercase(history->id) }));
        ASSERT_TRUE(waitUntilActive(mainWindowTitle)) << activeWindowName().toStdString();
        ASSERT_TRUE(key(QStringLiteral("ctrl+e")));
        ASSERT_TRUE(waitUntilActive(QStringLiteral("Edit"))) << activeWindowName().toStdString();
        TestSupport::spin(500ms); // the stored text is read on a worker
        ASSERT_TRUE(key(QStringLiteral("alt+s")));
        ASSERT_TRUE(key(QStringLiteral("alt+s")));
        ASSERT_TRUE(key(QStringLiteral("Escape"))); // closes the sheet unless a save is writing
        ASSERT_TRUE(TestSupport::waitUntil([] { return visibleWindow(QStringLiteral("Edit")).isEmpty(); }, 10s));
    }

    static inline QProcess* s_app = nullptr;
};

} // namespace

TEST_F(AltChordsEndToEnd, AltSInAnUnchangedSheetTypesNothing)
{
    for (const QString& title : { QStringLiteral("plain words"), QStringLiteral("rich words") }) {
        SCOPED_TRACE(title.toStdString());
        pressAltSTwiceInTheSheetOf(title);
        TestSupport::spin(1s); // a save, had one started
        EXPECT_TRUE(storedHistory(title).has_value()) << "saved with a letter typed by an Alt chord";
        for (const QString& typed : { QStringLiteral("s"), QStringLiteral("ss") }) {
            EXPECT_FALSE(storedHistory(typed + title).has_value()) << (typed + title).toStdString();
        }
    }
}
