// Starts the real program with histories already stored and the paste list's shortcut set, under Xvfb with
// openbox and a private session bus, next to a GTK entry dialog (zenity) that the user types in; opens the list
// with the shortcut, searches, pastes and closes it with xdotool's keys, as a user would. Copies come from xclip.
#include "StoredTexts.h"
#include "TestSupport.h"
#include "Xdotool.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

bool waitUntilActive(const QByteArray& name)
{
    return TestSupport::waitUntil([&] { return activeWindowName() == name; }, 15s);
}

bool isWindowVisible(const QString& name)
{
    QByteArray found;
    xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + name + QLatin1Char('$') },
        &found);
    return !found.isEmpty();
}

// One key, or one combination, as xdotool names it.
bool key(const QString& name)
{
    TestSupport::spin(200ms); // the program answers each key before the next one comes
    return xdotool({ QStringLiteral("key"), name });
}

// A GTK entry dialog the user types in; Return makes it print its text and close.
class EntryDialog {
public:
    explicit EntryDialog(const QString& title)
        : m_title(title)
    {
        m_process.start(QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=") + title });
        m_ready = m_process.waitForStarted() && waitUntilActive(title.toUtf8());
    }
    ~EntryDialog()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool isReady() const { return m_ready; }
    const QString& title() const { return m_title; }

    // Presses Return in the dialog and gives back what its field held.
    std::optional<QByteArray> submit()
    {
        if (!waitUntilActive(m_title.toUtf8()) || !key(QStringLiteral("Return"))
            || !TestSupport::waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 10s)) {
            return std::nullopt;
        }
        return m_process.readAllStandardOutput().trimmed();
    }

private:
    QString m_title;
    QProcess m_process;
    bool m_ready = false;
};

// Every core kept busy while it lives, as by a build running beside the user.
class BusyCores {
public:
    BusyCores()
    {
        for (int core = 0; core < QThread::idealThreadCount(); ++core) {
            auto burner = std::make_unique<QProcess>();
            burner->start(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("while :; do :; done") });
            m_burners.push_back(std::move(burner));
        }
    }
    ~BusyCores()
    {
        for (const auto& burner : m_burners) {
            burner->kill();
            burner->waitForFinished();
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> m_burners;
};

// A link the program does not hand to the desktop (only web and mail links are): opening it shows an alert.
constexpr auto refusedLink = "ftp://ftp.example.org/pub/notes.txt";

// The link stored as the capture stores a copied link: a URL history with its text.
void storeRefusedLink()
{
    StoreSchema::openDatabase(Persistence::shared())->write([&](Database& d) {
        storeTextHistory(
            d, QString::fromLatin1(refusedLink), QDateTime::currentDateTimeUtc().addSecs(-900), ContentType::URL);
    });
}

// A text of 50 MB stored as the capture stores a copied text, copied before the ones storePlainTextHistories
// stores: the newest histories, which the paste list shows, hold it.
void storeLargeText()
{
    constexpr qsizetype largeTextBytes = 50 * 1024 * 1024;
    StoreSchema::openDatabase(Persistence::shared())->write([&](Database& d) {
        storeTextHistory(d, QString(largeTextBytes, u'x'), QDateTime::currentDateTimeUtc().addSecs(-900));
    });
}

// Each case starts the program afresh on its own histories.
class PasteListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { startWith({ "blue sky", "red apple pie", "red car", "green apple" }); }

    void TearDown() override { DesktopDriver::stopQuorvane(s_app); }

    // Presses the pointer's right button at the point, as a user's click.
    static bool rightClickAt(const QPoint& point)
    {
        return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) })
            && xdotool({ QStringLiteral("click"), QStringLiteral("3") });
    }

    // The program, with these texts stored (the last the latest) after what `storeBefore`, when given, stores.
    static void startWith(const QList<const char*>& texts, void (*storeBefore)() = nullptr,
        std::initializer_list<std::pair<const char*, QVariant>> moreSettings = {})
    {
        DesktopDriver::freshHome({ { "GlobalShortcuts/showPasteList", QStringLiteral("Ctrl+Alt+P") } });
        QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
        for (const auto& [name, value] : moreSettings) {
            settings.setValue(QLatin1String(name), value);
        }
        settings.sync();
        if (storeBefore) {
            storeBefore();
        }
        storePlainTextHistories(texts);

        s_output.clear();
        s_app = DesktopDriver::startQuorvane();
        DesktopDriver::waitForMainWindow();
    }

    // Waits until the program has said that the list shows `rows` rows since `since` bytes of its output.
    static bool waitForRows(int rows, qsizetype since)
    {
        const QByteArray line = QByteArrayLiteral("The paste list shows ") + QByteArray::number(rows) + " rows";
        return TestSupport::waitUntil(
            [&] {
                s_output += s_app->readAll();
                return s_output.indexOf(line, since) >= 0;
            },
            10s);
    }

    static qsizetype outputSoFar()
    {
        s_output += s_app->readAll();
        return s_output.size();
    }

    // Presses the shortcut in the entry dialog and waits until the list is the active window.
    static bool openList(EntryDialog& entry)
    {
        return entry.isReady() && waitUntilActive(entry.title().toUtf8()) && key(QStringLiteral("ctrl+alt+p"))
            && waitUntilActive("Paste List");
    }

    static inline QProcess* s_app = nullptr;
    static inline QByteArray s_output;
};

} // namespace

TEST_F(PasteListEndToEnd, TheShortcutListsTheHistoriesAndTwoTypedWordsFilterThemForReturnToPaste)
{
    EntryDialog entry(QStringLiteral("First Entry"));
    const qsizetype before = outputSoFar();
    ASSERT_TRUE(openList(entry));
    ASSERT_TRUE(waitForRows(4, before)) << s_output.toStdString();

    const qsizetype searched = outputSoFar();
    ASSERT_TRUE(key(QStringLiteral("slash")));
    ASSERT_TRUE(xdotool(
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("apple red") }));
    ASSERT_TRUE(waitForRows(1, searched)) << s_output.toStdString();
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }));
    EXPECT_EQ(entry.submit(), "red apple pie");
}

TEST_F(PasteListEndToEnd, ADigitPastesItsNumberedRow)
{
    EntryDialog entry(QStringLiteral("Second Entry"));
    const qsizetype before = outputSoFar();
    ASSERT_TRUE(openList(entry));
    ASSERT_TRUE(waitForRows(4, before));
    // Latest first: green apple, red car, red apple pie, blue sky.
    ASSERT_TRUE(key(QStringLiteral("3")));
    EXPECT_EQ(entry.submit(), "red apple pie");
}

TEST_F(PasteListEndToEnd, EscapeClosesTheListAndTheFieldHasTheKeyboardAgain)
{
    EntryDialog entry(QStringLiteral("Third Entry"));
    ASSERT_TRUE(openList(entry));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }));
    ASSERT_TRUE(waitUntilActive("Third Entry"));
    ASSERT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("typed") }));
    EXPECT_EQ(entry.submit(), "typed");
}

// The list is kept current while it is hidden: Return pressed as soon as it opens pastes the copy made just before,
// also when the rows it shows hold a 50 MB text, whose first read at the list's first opening Return waits for.
class PasteListLatestCopyEndToEnd : public PasteListEndToEnd {
protected:
    void SetUp() override { startWith({ "older text", "FRESH-0" }, storeLargeText); }
};

TEST_F(PasteListLatestCopyEndToEnd, ReturnAsSoonAsTheListOpensPastesTheLatestCopy)
{
    for (int copy = 0; copy < 3; ++copy) {
        const QString latest = QStringLiteral("FRESH-%1").arg(copy);
        // Copied while the dialog is in front, as from the program the user is in.
        EntryDialog entry(QStringLiteral("Entry For ") + latest);
        if (copy > 0) {
            ASSERT_TRUE(copyAndWaitUntilRecorded(latest));
        }
        ASSERT_TRUE(openList(entry)) << latest.toStdString();
        ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Return") })); // at once
        EXPECT_EQ(entry.submit(), latest.toUtf8()) << s_output.toStdString();
    }
}

// The list is moved by its background (the margin above the search field) or by the window manager's Alt+drag
// anywhere on it: it stays open and active through the move, and opens where it was left the next time.
TEST_F(PasteListEndToEnd, AMovedListStaysOpenAndOpensAgainWhereItWasLeft)
{
    const struct {
        const char* name;
        bool withAlt;
        QPoint offset; // where the press is, from the list's top-left corner
        QPoint move;
    } drags[] = {
        { "by its background", false, QPoint(220, 4), QPoint(-150, -90) },
        { "by Alt and a drag on a row", true, QPoint(220, 200), QPoint(120, 70) },
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        EntryDialog entry(QStringLiteral("Moving Entry"));
        ASSERT_TRUE(openList(entry));
        const QByteArray window = DesktopDriver::visibleWindow(QStringLiteral("Paste List"));
        const QRect before = DesktopDriver::geometry(window);
        const QPoint press = before.topLeft() + drag.offset;
        const auto moveTo = [](const QPoint& point) {
            return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) });
        };
        ASSERT_TRUE(moveTo(press));
        if (drag.withAlt) {
            ASSERT_TRUE(xdotool({ QStringLiteral("keydown"), QStringLiteral("alt") }));
        }
        ASSERT_TRUE(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
        for (int step = 1; step <= 10; ++step) {
            TestSupport::spin(30ms);
            ASSERT_TRUE(moveTo(press + drag.move * step / 10));
        }
        TestSupport::spin(100ms);
        ASSERT_TRUE(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
        if (drag.withAlt) {
            ASSERT_TRUE(xdotool({ QStringLiteral("keyup"), QStringLiteral("alt") }));
        }

        const QPoint moved = before.topLeft() + drag.move;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return DesktopDriver::geometry(window).topLeft() == moved; }))
            << "at " << DesktopDriver::geometry(window).x() << "," << DesktopDriver::geometry(window).y();
        TestSupport::spin(500ms);
        ASSERT_TRUE(isWindowVisible(QStringLiteral("Paste List"))) << "the move closed the list";
        EXPECT_TRUE(waitUntilActive("Paste List"));

        ASSERT_TRUE(key(QStringLiteral("Escape")));
        ASSERT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }));
        ASSERT_TRUE(openList(entry));
        EXPECT_EQ(DesktopDriver::geometry(DesktopDriver::visibleWindow(QStringLiteral("Paste List"))).topLeft(), moved);
        ASSERT_TRUE(key(QStringLiteral("Escape")));
        ASSERT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }));
    }
}

// Keys typed right after the shortcut, before the list has the focus, go to the list once it has it, not to the
// window behind it; on a busy machine the list takes a while to come.
class PasteListTypedAheadEndToEnd : public PasteListEndToEnd {
protected:
    void SetUp() override { startWith({ "older text", "typed ahead" }); }
};

TEST_F(PasteListTypedAheadEndToEnd, ReturnTypedAtOnceAfterTheShortcutPastesFromTheListUnderLoad)
{
    const BusyCores busy;

    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        EntryDialog entry(QStringLiteral("Typed Ahead %1").arg(attempt));
        ASSERT_TRUE(entry.isReady());
        // The shortcut and Return in one go, as fast as a hand types them.
        ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+p"), QStringLiteral("Return") }));
        EXPECT_EQ(entry.submit(), "typed ahead") << s_output.toStdString();
        ASSERT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }))
            << "Return did not reach the list";
    }
}

// An alert the list shows over itself (Open on a link it refuses) takes the keyboard while it is up; once the user
// dismisses it, the window manager hands the focus to whichever window it likes, often the one behind the list. The
// list, still shown on top, must have the keyboard again: Escape then closes it rather than the window behind.
class PasteListAlertEndToEnd : public PasteListEndToEnd {
protected:
    void SetUp() override { startWith({ "older text", "newer text" }, storeRefusedLink); }
};

TEST_F(PasteListAlertEndToEnd, TheListHasTheKeyboardAgainWhenItsAlertIsDismissed)
{
    EntryDialog entry(QStringLiteral("Alert Entry"));
    const qsizetype before = outputSoFar();
    ASSERT_TRUE(openList(entry)) << s_output.toStdString();
    ASSERT_TRUE(waitForRows(3, before)) << s_output.toStdString();

    const qsizetype searched = outputSoFar();
    ASSERT_TRUE(key(QStringLiteral("slash")));
    ASSERT_TRUE(
        xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("ftp.") }));
    ASSERT_TRUE(waitForRows(1, searched)) << s_output.toStdString();

    // The one row stands right under the search field.
    const QRect list = DesktopDriver::geometry(DesktopDriver::visibleWindow(QStringLiteral("Paste List")));
    ASSERT_TRUE(rightClickAt(list.topLeft() + QPoint(list.width() / 2, 70)));
    // The menu's items: Paste, Paste as Plain Text, Open.
    ASSERT_TRUE(DesktopDriver::typeKeys(
        { QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return") }));
    QByteArray alert;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            alert = activeWindowName();
            return !alert.isEmpty() && alert != "Paste List" && alert != entry.title().toUtf8();
        },
        15s))
        << "no alert took the keyboard; the active window is " << alert.toStdString();
    ASSERT_TRUE(isWindowVisible(QStringLiteral("Paste List")));

    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(waitUntilActive("Paste List")) << "the active window is " << activeWindowName().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }))
        << "Escape did not reach the list";
    // The window behind kept what it had and has the keyboard again.
    ASSERT_TRUE(waitUntilActive("Alert Entry"));
    ASSERT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("kept") }));
    EXPECT_EQ(entry.submit(), "kept");
}

// A copy the user has just made is the one pasted, however soon the list's shortcut and Return follow it: the copy
// is recorded first, the list shows it as its first row and Return pastes it. The copy is made in the entry dialog
// (Ctrl+X, so that a paste that never comes leaves the field empty), then the shortcut comes after a delay shorter
// than the recorder's half-second beat, and Return at once or a second after the list shows, with every core busy.
class PasteListFreshCopyEndToEnd : public PasteListEndToEnd {
protected:
    void SetUp() override
    {
        startWith({ "older text", "newest before the copy" }, nullptr,
            { { "GlobalShortcuts/pasteHistory1", QStringLiteral("Ctrl+Alt+1") } });
    }
};

TEST_F(PasteListFreshCopyEndToEnd, TheCopyJustMadeIsPastedAndRecordedWhateverTheDelayUnderLoad)
{
    const BusyCores busy;

    const struct {
        const char* delay; // between the copy and the shortcut, in seconds, as xdotool's sleep takes it
        bool returnAtOnce;
    } cases[] = {
        { "0", true },
        { "0.05", true },
        { "0.15", true },
        { "0.3", true },
        { "0", false },
        { "0.05", false },
        { "0.15", false },
        { "0.3", false },
    };
    int made = 0;
    for (const auto& each : cases) {
        const QString copied = QStringLiteral("fresh copy %1").arg(++made);
        SCOPED_TRACE(copied.toStdString() + " with the shortcut after " + each.delay + " s"
            + (each.returnAtOnce ? ", Return at once" : ", Return a second later"));
        EntryDialog entry(QStringLiteral("Fresh Copy %1").arg(made));
        ASSERT_TRUE(entry.isReady());
        ASSERT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), copied }));
        ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
        QStringList keys = { QStringLiteral("key"), QStringLiteral("ctrl+x"), QStringLiteral("sleep"),
            QLatin1String(each.delay), QStringLiteral("key"), QStringLiteral("ctrl+alt+p") };
        if (each.returnAtOnce) {
            keys << QStringLiteral("key") << QStringLiteral("Return");
        }
        ASSERT_TRUE(xdotool(keys));
        if (!each.returnAtOnce) {
            ASSERT_TRUE(waitUntilActive("Paste List"));
            TestSupport::spin(1s);
            ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
        }
        EXPECT_EQ(entry.submit(), copied.toUtf8()) << (outputSoFar(), s_output.toStdString());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return storedHistory(copied).has_value(); }, 10s))
            << "the copy was not recorded";
        ASSERT_TRUE(TestSupport::waitUntil([] { return !isWindowVisible(QStringLiteral("Paste List")); }));
    }
}

// The shortcut that pastes the newest history, pressed as soon as the copy is made, pastes that copy: it is recorded
// first, and nothing the program writes replaces it before.
TEST_F(PasteListFreshCopyEndToEnd, ThePasteHistoryShortcutRightAfterACopyPastesThatCopy)
{
    for (const char* delay : { "0", "0.15" }) {
        const QString copied = QStringLiteral("copied for the shortcut after %1 s").arg(QLatin1String(delay));
        SCOPED_TRACE(copied.toStdString());
        EntryDialog entry(QStringLiteral("Shortcut Entry %1").arg(QLatin1String(delay)));
        ASSERT_TRUE(entry.isReady());
        ASSERT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), copied }));
        ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+x"), QStringLiteral("sleep"),
            QLatin1String(delay), QStringLiteral("key"), QStringLiteral("ctrl+alt+1") }));
        TestSupport::spin(1s);
        EXPECT_EQ(entry.submit(), copied.toUtf8()) << (outputSoFar(), s_output.toStdString());
        EXPECT_TRUE(storedHistory(copied).has_value()) << "the copy was not recorded";
    }
}

// A copy made in the program's own window is the program's own: it is not recorded, and the list opened right after
// it pastes its first row without waiting for anything more.
class PasteListOwnCopyEndToEnd : public PasteListEndToEnd {
protected:
    void SetUp() override { startWith({ "older text", "newest before the copy" }); }
};

TEST_F(PasteListOwnCopyEndToEnd, ACopyMadeInTheProgramsOwnWindowIsNotRecordedAndHoldsNothingUp)
{
    const QByteArray window = DesktopDriver::visibleWindow(QStringLiteral("All — .*"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(xdotool({ QStringLiteral("windowactivate"), QString::fromLatin1(window) }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return activeWindowName().startsWith("All — "); }, 15s));
    const QString typed = QStringLiteral("typed in the search field");
    ASSERT_TRUE(key(QStringLiteral("ctrl+f")));
    ASSERT_TRUE(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), typed }));
    ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
    const std::optional<History> newest = storedHistory(QStringLiteral("newest before the copy"));
    ASSERT_TRUE(newest);
    ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+c"), QStringLiteral("key"),
        QStringLiteral("ctrl+alt+p"), QStringLiteral("key"), QStringLiteral("Return") }));
    // The first row went back on the clipboard; the copy made in the window was left out.
    QByteArray clipboard;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            DesktopDriver::run(QStringLiteral("xclip"),
                { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") }, &clipboard);
            return clipboard == "newest before the copy";
        },
        10s))
        << clipboard.toStdString() << (outputSoFar(), s_output.toStdString());
    EXPECT_FALSE(storedHistory(typed).has_value());
}
