// Text expansion on a real X server: a person types an abbreviation into another program's entry field.
#include "PhysicalKeyboard.h"

#include "Database/Database.h"
#include "Database/DatabaseQueue.h"
#include "KeypressMonitor/EventLoopScheduler.h"
#include "KeypressMonitor/KeypressMonitor.h"
#include "KeypressMonitor/SimulatedPaste.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Keyboard/X11KeyMonitor.h"
#include "Platform/Pasteboard/X11Pasteboard.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Store/RecordQueries.h"
#include "Store/StoreTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <functional>

namespace {

using namespace std::chrono_literals;
using TestSupport::waitUntil;

constexpr quint32 XK_Return = 0xff0d;

// Runs a program to its end while the event loop goes on, so that this process can answer the
// clipboard requests the program makes. Returns its standard output, none when it failed.
std::optional<QByteArray> runToEnd(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        return std::nullopt;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10s) || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

std::optional<QByteArray> clipboardText()
{
    return runToEnd(
        QStringLiteral("xclip"), { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o") });
}

// xclip keeps serving the selection from the background after it returned.
bool setClipboardText(const QByteArray& text)
{
    return runToEnd(QStringLiteral("xclip"),
               { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i") }, text)
        && waitUntil([&] { return clipboardText() == text; });
}

bool windowIsActive(const QByteArray& title)
{
    return runToEnd(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") })
               .value_or(QByteArray())
               .trimmed()
        == title;
}

bool typeWithXdotool(const QString& text)
{
    return runToEnd(
        QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text })
        .has_value();
}

// By hand on the display's own keyboard, and injected through XTest as typing tools, on-screen keyboards and
// remote-desktop servers do: both expand.
TEST(ExpansionX11, AnAbbreviationTypedByHandOrByATypingToolBecomesTheSnippetAndTheClipboardComesBack)
{
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid()) << "no non-XTest keyboard on this display";
    const auto database = makeTestDatabase();
    Snippet snippet;
    snippet.id = QUuid::createUuid();
    snippet.title = QStringLiteral("Signature");
    snippet.content = QStringLiteral("Kind regards, Sam");
    snippet.abbreviation = QStringLiteral("QSIG");
    database->write([&](Database& db) { insertDrafts(db, QList<Snippet::Draft>{ Snippet::Draft::from(snippet) }); });

    // The X11 keyboard, clipboard and window list, as the program's main wires them.
    X11KeyMonitor keyMonitor;
    X11Pasteboard pasteboard;
    X11KeyEventPoster poster(&keyMonitor);
    X11Workspace workspace;
    KeyboardSimulator simulator(poster, workspace);
    SimulatedPaste paster(simulator);
    EventLoopScheduler scheduler;
    KeypressMonitor monitor(keyMonitor, pasteboard, simulator, paster, scheduler, database);
    ASSERT_TRUE(waitUntil([&] { return monitor.snippets().size() == 1; }));
    ASSERT_TRUE(monitor.startMonitoring());

    const struct {
        const char* typist;
        std::function<bool()> typeAbbreviation;
    } cases[] = {
        { "by hand",
            [&] {
                keyboard.type(QStringLiteral("qsig"));
                return true;
            } },
        { "with xdotool type", [] { return typeWithXdotool(QStringLiteral("qsig")); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typist);
        const QByteArray usersCopy = QByteArray("the user's own copy, before typing ") + c.typist;
        ASSERT_TRUE(setClipboardText(usersCopy));

        QProcess entry;
        entry.start(
            QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=QuorvaneExpansion") });
        ASSERT_TRUE(entry.waitForStarted());
        ASSERT_TRUE(waitUntil([] { return windowIsActive("QuorvaneExpansion"); }, 15s)) << "zenity never got the focus";

        ASSERT_TRUE(c.typeAbbreviation());
        ASSERT_TRUE(waitUntil([&] { return !monitor.isPasteboardRestored(); })) << "the abbreviation did not expand";
        ASSERT_TRUE(waitUntil([&] { return monitor.isPasteboardRestored(); }));
        keyboard.tap(XK_Return);

        ASSERT_TRUE(waitUntil([&] { return entry.state() == QProcess::NotRunning; }, 10s));
        EXPECT_EQ(entry.readAllStandardOutput().trimmed(), "Kind regards, Sam");
        EXPECT_EQ(clipboardText(), usersCopy);
    }
    monitor.stopMonitoring();
}

} // namespace
