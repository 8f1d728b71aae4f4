// Starts the real executable with private XDG folders under Xvfb and a private session bus, copies with
// xclip and a small X client as other programs would, and reads what was stored from the database file.
#include "Core/AppPaths.h"
#include "ImageFixtures.h"
#include "Store/App/App.h"
#include "Store/History/History.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/UUIDText.h"
#include "StoredTexts.h"
#include "TestSupport.h"
#include "e2e/DesktopDriver.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

using ImageFixtures::pngBytes;

using namespace std::chrono_literals;

namespace {

using DesktopDriver::callOnBus;
using DesktopDriver::run;

bool copyWithXclip(const QString& target, const QByteArray& bytes)
{
    return run(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target,
            QStringLiteral("-i") },
        nullptr, bytes);
}

bool windowVisible(const QString& title)
{
    return !DesktopDriver::visibleWindow(title).isEmpty();
}

// A window of "another program" whose WM_CLASS class names it.
class OtherProgram {
public:
    explicit OtherProgram(const QString& name)
    {
        m_process.start(
            QStringLiteral(QUORVANE_X11_TEST_CLIENT), { QStringLiteral("--class"), name, QStringLiteral("--window") });
        m_ready = TestSupport::waitUntil(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.contains("ready");
            },
            15s);
        m_window = m_output.mid(m_output.indexOf("ready") + 6).trimmed();
    }
    ~OtherProgram()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    bool activate() const
    {
        return m_ready
            && run(QStringLiteral("xdotool"),
                { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(m_window) });
    }

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_window;
    bool m_ready = false;
};

// Another program that takes the clipboard and answers as the test client's arguments say: never (--hang), or
// with a transfer that something interrupts (--incr).
class ClipboardOwner {
public:
    explicit ClipboardOwner(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(QUORVANE_X11_TEST_CLIENT), arguments);
        m_ready = waitForLine("ready");
    }
    ~ClipboardOwner()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool isReady() const { return m_ready; }
    // Waits until someone asked for the clipboard's targets.
    bool waitForTargetsRequest() { return waitForRequest("TARGETS"); }
    // Waits until someone asked for that target.
    bool waitForRequest(const QByteArray& target) { return waitForLine("requested " + target); }
    // The targets asked for so far, in the order asked.
    QByteArrayList requests()
    {
        m_output += m_process.readAllStandardOutput();
        QByteArrayList targets;
        for (const QByteArray& line : m_output.split('\n')) {
            if (line.startsWith("requested ")) {
                targets.append(line.mid(10));
            }
        }
        return targets;
    }

private:
    bool waitForLine(const QByteArray& line)
    {
        return TestSupport::waitUntil(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.contains(line);
            },
            15s);
    }

    QProcess m_process;
    QByteArray m_output;
    bool m_ready = false;
};

// A program on the ignore list that holds a copy on the clipboard without a window, as a password manager
// in the tray does: the test client under another name, whose desktop entry names its executable.
class SecretKeeper {
public:
    static inline const QString bundleIdentifier = QStringLiteral("org.example.SecretKeeper");

    // Installs the program and its desktop entry in the user's folders.
    static void install()
    {
        const QString program = executable();
        QDir().mkpath(QFileInfo(program).path());
        QFile::remove(program);
        QFile::copy(QStringLiteral(QUORVANE_X11_TEST_CLIENT), program);
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(applications);
        QFile entry(applications + QLatin1Char('/') + bundleIdentifier + QStringLiteral(".desktop"));
        entry.open(QIODevice::WriteOnly);
        entry.write("[Desktop Entry]\nType=Application\nName=Secret Keeper\nExec=" + program.toUtf8() + " --offer\n");
    }

    explicit SecretKeeper(const QByteArray& text)
    {
        const QString file = TestSupport::temporaryHome() + QStringLiteral("/kept.txt");
        QFile kept(file);
        kept.open(QIODevice::WriteOnly);
        kept.write(text);
        kept.close();
        m_process.start(executable(), { QStringLiteral("--offer"), QStringLiteral("text/plain=") + file });
        m_ready = TestSupport::waitUntil([&] { return m_process.canReadLine(); }, 15s);
    }
    ~SecretKeeper()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    bool isReady() const { return m_ready; }

private:
    static QString executable() { return TestSupport::temporaryHome() + QStringLiteral("/bin/secret-keeper"); }

    QProcess m_process;
    bool m_ready = false;
};

class CaptureEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DesktopDriver::freshHome(
            { { "historyLimit", 500 }, { "GlobalShortcuts/showPasteList", QStringLiteral("Ctrl+Alt+P") } });
        QDir().mkpath(AppPaths::dataDirectory());
        QFile ignore(AppPaths::dataDirectory() + QStringLiteral("/ignore_apps.json"));
        ignore.open(QIODevice::WriteOnly);
        ignore.write(R"([{"id":"VaultApp","name":"Vault"},{"id":"org.example.SecretKeeper","name":"Secret Keeper"}])");
        ignore.close();
        SecretKeeper::install();
        prepopulate();
        // On the clipboard before the program starts, as after a restart or a crash.
        copyWithXclip(QStringLiteral("UTF8_STRING"), "copied before the start");

        startProgram();
        // Looked for before anything else is copied, which would replace it before a tick saw it.
        s_copiedBeforeTheStart = waitForHistory(QStringLiteral("copied before the start")).has_value();
        s_editor = new OtherProgram(QStringLiteral("EditorApp"));
    }

    static void TearDownTestSuite()
    {
        delete s_editor;
        stopProgram();
    }

    // Starts the program and waits for its main window, titled after its list.
    static void startProgram()
    {
        s_app = DesktopDriver::startQuorvane();
        DesktopDriver::waitForMainWindow();
    }

    static void stopProgram()
    {
        DesktopDriver::stopQuorvane(s_app);
        s_output.clear();
    }

    // 500 histories already stored, the oldest with a payload kept as an asset file.
    static void prepopulate()
    {
        auto db = StoreSchema::openDatabase(Persistence::shared());
        s_oldAsset = UUIDText::uppercase(QUuid::createUuid());
        Persistence::shared().saveAsset(QByteArray(200'000, 'o'), s_oldAsset);
        db->write([](Database& d) {
            QList<History::Draft> histories;
            for (int i = 0; i < 500; ++i) {
                History::Draft h;
                h.id = QUuid::createUuid();
                h.title = QStringLiteral("old %1").arg(i);
                h.hash = QStringLiteral("old-%1").arg(i);
                h.contentType = ContentType::PlainText;
                h.copiedAt = QDateTime::currentDateTimeUtc().addDays(-10).addSecs(i);
                histories.append(h);
            }
            insertDrafts(d, histories);
            PasteboardItem::Draft asset;
            asset.id = QUuid::createUuid();
            asset.historyID = *histories.first().id;
            asset.type = QStringLiteral("public.utf8-plain-text");
            asset.data = s_oldAsset.toUtf8();
            asset.savedInFileSystem = true;
            insertDrafts(d, QList<PasteboardItem::Draft>{ asset });
        });
    }

    static QList<History> historiesTitled(const QString& title)
    {
        return programDatabase()->read([&](Database& d) {
            return fetchAll<History>(
                d, Request(History::table()).filter(History::TableColumns::title == SqlValue(title)));
        });
    }

    // The histories copied last, latest first.
    static QList<History> latestHistories(qint64 count)
    {
        return programDatabase()->read([&](Database& d) {
            return fetchAll<History>(
                d, Request(History::table()).order(historyOrdering(HistoryOrderingKey::CopiedAt)).limit(count));
        });
    }

    // What the main window's search finds for a word, the copy made last first.
    static QList<History> historiesFound(const QString& word)
    {
        return programDatabase()->read([&](Database& d) {
            return fetchAll<History>(d, historiesQuery(word, HistoryList::All, HistorySortOrder::DateCopied));
        });
    }

    static qint64 historyCount()
    {
        return programDatabase()->read(
            [](Database& d) { return fetchCount(d, Request(History::table())).value_or(-1); });
    }

    static std::optional<History> waitForHistory(const QString& title, std::chrono::milliseconds timeout = 5s)
    {
        std::optional<History> found;
        TestSupport::waitUntil(
            [&] {
                const auto rows = historiesTitled(title);
                if (!rows.isEmpty()) {
                    found = rows.first();
                }
                return found.has_value();
            },
            timeout);
        return found;
    }

    // What the program has written to its output so far.
    static QByteArray programOutput()
    {
        while (s_app->waitForReadyRead(50)) { }
        s_output += s_app->readAll();
        return s_output;
    }

    // The bundle identifier of the application a history was recorded from; empty for none.
    static QString sourceOf(const History& history)
    {
        if (!history.appID) {
            return {};
        }
        const auto source = programDatabase()->read([&](Database& d) {
            return fetchFirst<App>(d,
                Request(App::table()).filter(App::TableColumns::id == SqlValue(UUIDText::lowercase(*history.appID))));
        });
        return source ? source->bundleIdentifier : QString();
    }

    static QList<PasteboardItem> rowsOf(const History& history)
    {
        return programDatabase()->read([&](Database& d) {
            return fetchAll<PasteboardItem>(d,
                Request(PasteboardItem::table())
                    .filter(PasteboardItem::TableColumns::historyID == SqlValue(UUIDText::lowercase(history.id))));
        });
    }

    static inline QProcess* s_app = nullptr;
    static inline OtherProgram* s_editor = nullptr;
    static inline QString s_oldAsset;
    static inline bool s_copiedBeforeTheStart = false;
    static inline QByteArray s_output;
};

} // namespace

TEST_F(CaptureEndToEnd, RecordsTextImageAndFilesWithTheirKinds)
{
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "hello from xclip"));
    const auto text = waitForHistory(QStringLiteral("hello from xclip"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->contentType, ContentType::PlainText);
    EXPECT_TRUE(text->appID);

    // The copies recorded so far took the history over 500: the oldest went, with its asset file.
    EXPECT_EQ(historyCount(), 500);
    EXPECT_FALSE(QFile::exists(Persistence::shared().assetsPath() + QLatin1Char('/') + s_oldAsset));

    ASSERT_TRUE(copyWithXclip(QStringLiteral("image/png"), pngBytes(64, 32, Qt::darkCyan, QImage::Format_RGB32)));
    std::optional<History> image;
    TestSupport::waitUntil(
        [&] {
            const auto all = programDatabase()->read([](Database& d) {
                return fetchAll<History>(d,
                    Request(History::table())
                        .filter(History::TableColumns::contentType == SqlValue(qint64(ContentType::Image))));
            });
            if (!all.isEmpty()) {
                image = all.first();
            }
            return image.has_value();
        },
        5s);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->metadata.width, 64);
    const auto imageRows = rowsOf(*image);
    ASSERT_FALSE(imageRows.isEmpty());
    for (const PasteboardItem& row : imageRows) {
        EXPECT_NE(row.type, QStringLiteral("TARGETS"));
        EXPECT_NE(row.type, QStringLiteral("TIMESTAMP"));
    }

    QDir().mkpath(TestSupport::temporaryHome() + QStringLiteral("/files"));
    const QString a = TestSupport::temporaryHome() + QStringLiteral("/files/a.txt");
    const QString b = TestSupport::temporaryHome() + QStringLiteral("/files/b.txt");
    for (const QString& path : { a, b }) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("content");
    }
    const QByteArray uris = QUrl::fromLocalFile(a).toEncoded() + "\r\n" + QUrl::fromLocalFile(b).toEncoded() + "\r\n";
    ASSERT_TRUE(copyWithXclip(QStringLiteral("text/uri-list"), uris));
    const auto files = waitForHistory(a);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->contentType, ContentType::File);
    EXPECT_EQ(files->metadata.files, (QStringList{ a, b }));
    EXPECT_EQ(files->metadata.itemCount, 2);
}

// A word processor may offer its rich text alone (LibreOffice's ends in a NUL byte): its words title it, and the
// search finds it by one of them.
TEST_F(CaptureEndToEnd, ARichTextOfferedAloneIsTitledAndFoundByItsWords)
{
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("text/rtf"),
        QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0 marmalade {\\b ledger}}") + '\0'));
    const auto rich = waitForHistory(QStringLiteral("marmalade ledger"));
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->contentType, ContentType::RTF);
    const auto found = historiesFound(QStringLiteral("ledger"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().id, rich->id);
}

TEST_F(CaptureEndToEnd, ACopyMadeBeforeTheStartIsRecordedByTheFirstTick)
{
    EXPECT_TRUE(s_copiedBeforeTheStart);
}

TEST_F(CaptureEndToEnd, ACopyMadeWithNoWindowActiveIsRecordedWithNoApplication)
{
    // An empty workspace: nothing is active there, as for a script, a hot-key daemon or a tray program.
    ASSERT_TRUE(run(QStringLiteral("xdotool"), { QStringLiteral("set_desktop"), QStringLiteral("1") }));
    const bool nothingActive = TestSupport::waitUntil([] {
        QByteArray active;
        run(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW") }, &active);
        return active.trimmed().endsWith("0x0");
    });
    const bool copied = nothingActive && copyWithXclip(QStringLiteral("UTF8_STRING"), "copied with no window active");
    const auto history = copied ? waitForHistory(QStringLiteral("copied with no window active")) : std::nullopt;
    ASSERT_TRUE(run(QStringLiteral("xdotool"), { QStringLiteral("set_desktop"), QStringLiteral("0") }));
    ASSERT_TRUE(nothingActive) << "a window stayed active on the empty workspace";
    ASSERT_TRUE(copied);
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->appID);
}

TEST_F(CaptureEndToEnd, ARepeatedCopyIsStoredOnceAndMovesToTheTop)
{
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "repeated"));
    ASSERT_TRUE(waitForHistory(QStringLiteral("repeated")));
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "in between"));
    ASSERT_TRUE(waitForHistory(QStringLiteral("in between")));
    TestSupport::spin(1100ms); // copiedAt keeps whole seconds
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "repeated"));
    TestSupport::waitUntil(
        [] {
            const auto latest = programDatabase()->read([](Database& d) {
                return fetchFirst<History>(
                    d, Request(History::table()).order({ History::TableColumns::copiedAt.desc() }));
            });
            return latest && latest->title == QStringLiteral("repeated");
        },
        5s);
    EXPECT_EQ(historiesTitled(QStringLiteral("repeated")).size(), 1);
    const auto latest = programDatabase()->read([](Database& d) {
        return fetchFirst<History>(d, Request(History::table()).order({ History::TableColumns::copiedAt.desc() }));
    });
    EXPECT_EQ(latest->title, QStringLiteral("repeated"));
}

TEST_F(CaptureEndToEnd, MarkedCopiesAndIgnoredProgramsAreNotRecorded)
{
    ASSERT_TRUE(s_editor->activate());
    for (const char* marker :
        { "org.nspasteboard.TransientType", "org.nspasteboard.ConcealedType", "x-kde-passwordManagerHint" }) {
        ASSERT_TRUE(copyWithXclip(QString::fromLatin1(marker), "secret-ish"));
        TestSupport::spin(1500ms);
    }
    {
        OtherProgram vault(QStringLiteral("VaultApp"));
        ASSERT_TRUE(vault.activate());
        ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "copied in the vault"));
        TestSupport::spin(1500ms);
    }
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "after the skipped ones"));
    ASSERT_TRUE(waitForHistory(QStringLiteral("after the skipped ones")));
    EXPECT_TRUE(historiesTitled(QStringLiteral("copied in the vault")).isEmpty());
    EXPECT_TRUE(historiesTitled(QStringLiteral("secret-ish")).isEmpty());
    const auto markerRows = programDatabase()->read([](Database& d) {
        return fetchCount(d,
            Request(PasteboardItem::table())
                .filter(PasteboardItem::TableColumns::type == SqlValue(QStringLiteral("x-kde-passwordManagerHint"))));
    });
    EXPECT_EQ(markerRows, 0);
}

TEST_F(CaptureEndToEnd, ASecondStartHandsItsLinkToTheFirst)
{
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "link target"));
    const auto history = waitForHistory(QStringLiteral("link target"));
    ASSERT_TRUE(history);
    const QString id = UUIDText::lowercase(history->id);
    ASSERT_TRUE(run(QStringLiteral(QUORVANE_EXECUTABLE), { QStringLiteral("quorvane://history/") + id }));
    QByteArray log;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            log += s_app->readAll();
            return log.contains("Selecting history " + id.toUtf8());
        },
        10s));
    EXPECT_TRUE(TestSupport::waitUntil([] { return windowVisible(QStringLiteral("All — .*")); }, 10s));
    EXPECT_EQ(s_app->state(), QProcess::Running);
}

TEST_F(CaptureEndToEnd, BusCommandsTogglePanels)
{
    const auto call = [](const char* method) { return callOnBus(QLatin1String(method)); };
    struct Panel {
        const char* method;
        const char* title;
    };
    for (const Panel& panel :
        { Panel{ "TogglePasteStack", "Paste Stack" }, Panel{ "ToggleRecentHistories", "Recent Histories" } }) {
        SCOPED_TRACE(panel.method);
        ASSERT_TRUE(call(panel.method));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return windowVisible(QLatin1String(panel.title)); }, 10s));
        ASSERT_TRUE(call(panel.method));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !windowVisible(QLatin1String(panel.title)); }, 10s));
    }
    EXPECT_FALSE(run(QStringLiteral("dbus-send"),
        { QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=com.quorvane.Quorvane"),
            QStringLiteral("/com/quorvane/Quorvane"), QStringLiteral("com.quorvane.Quorvane.Shutdown") }));
}

TEST_F(CaptureEndToEnd, AProgramThatNeverAnswersBlocksNeitherCommandsNorTheNextCopy)
{
    ASSERT_TRUE(s_editor->activate());
    const qsizetype before = programOutput().size(); // an owner of an earlier case may have been given up on
    const QByteArray gaveUp = "did not answer a request for";
    ClipboardOwner hung({ QStringLiteral("--hang") });
    ASSERT_TRUE(hung.isReady());
    // The capture is now waiting for an answer that never comes (until its time-out).
    ASSERT_TRUE(hung.waitForTargetsRequest());

    // Meanwhile the program answers a command at once: the reply comes before the capture gives up.
    ASSERT_TRUE(callOnBus(QStringLiteral("OpenURLs"), { QStringLiteral("array:string:https://example.invalid/") }));
    EXPECT_LT(programOutput().indexOf(gaveUp, before), 0);

    // A copy made while the capture still waits ends the wait (or comes after its time-out, on a slow machine), and
    // is recorded.
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "after the hung owner"));
    EXPECT_TRUE(waitForHistory(QStringLiteral("after the hung owner"), 15s));
    const QByteArray output = programOutput().mid(before);
    EXPECT_TRUE(output.contains("The clipboard has a new owner") || output.contains(gaveUp));
    EXPECT_EQ(s_app->state(), QProcess::Running);
}

// A copy whose image arrived cut short (another clipboard program reading beside the program can make its owner
// give up part way) is not recorded as if it were whole; the next copy is.
TEST_F(CaptureEndToEnd, ACopyThatDidNotArriveWholeIsNotRecorded)
{
    ASSERT_TRUE(s_editor->activate());
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("image.png"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QImage noise(512, 512, QImage::Format_RGB32);
    QRandomGenerator generator(5);
    generator.fillRange(reinterpret_cast<quint32*>(noise.bits()), noise.sizeInBytes() / 4);
    file.write(pngBytes(noise));
    file.close();
    const QList<History> latestBefore = latestHistories(1);
    ASSERT_EQ(latestBefore.size(), 1);
    const qsizetype before = programOutput().size();

    ClipboardOwner owner({ QStringLiteral("--incr"), QStringLiteral("cut"), image });
    ASSERT_TRUE(owner.isReady());
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return programOutput().indexOf("did not arrive whole", before) >= 0; }, 10s));
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "after the cut copy"));
    ASSERT_TRUE(waitForHistory(QStringLiteral("after the cut copy"), 15s));
    const QList<History> latest = latestHistories(2);
    ASSERT_EQ(latest.size(), 2);
    EXPECT_EQ(latest[0].title, QStringLiteral("after the cut copy"));
    EXPECT_EQ(latest[1].id, latestBefore[0].id) << "stored: " << latest[1].title.toStdString();
}

TEST_F(CaptureEndToEnd, ACopyLeftByAnIgnoredProgramIsNotRecordedAtTheNextStart)
{
    ASSERT_TRUE(s_editor->activate());
    SecretKeeper keeper("left by the secret keeper");
    ASSERT_TRUE(keeper.isReady());
    // Copied from the background while another program is in front: not recorded.
    TestSupport::spin(1500ms);

    // Still on the clipboard when the program starts again, whatever window is in front by its first ticks.
    stopProgram();
    startProgram();
    TestSupport::spin(1500ms);
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "copied after the restart"));
    EXPECT_TRUE(waitForHistory(QStringLiteral("copied after the restart")));
    EXPECT_TRUE(historiesTitled(QStringLiteral("left by the secret keeper")).isEmpty());
}

// The tick comes up to half a second after a copy, and later still while an earlier copy is being read: a paste
// list opened before it does not make a copy made in another program the program's own, which would leave it
// unrecorded. A copy made in the program's own window still is its own.
TEST_F(CaptureEndToEnd, TheWindowInFrontWhenTheCopyIsMadeDecidesWhetherItIsTheProgramsOwn)
{
    const auto key = [](const QString& keys) {
        return run(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
    };
    // What keeps the capture busy when the copy is made, so that the tick that examines it can only come once the
    // paste list is in front.
    enum class Hold { None, OwnerThatNeverAnswers, LargeCopy };
    struct Case {
        int delay; // how soon the user presses the shortcut after the copy
        Hold hold;
    };
    const Case cases[]
        = { { 0, Hold::None }, { 150, Hold::None }, { 300, Hold::None }, { 0, Hold::OwnerThatNeverAnswers },
              { 150, Hold::OwnerThatNeverAnswers }, { 300, Hold::OwnerThatNeverAnswers }, { 0, Hold::LargeCopy } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SCOPED_TRACE(int(c.hold));
        ASSERT_TRUE(s_editor->activate());
        std::optional<ClipboardOwner> hung;
        if (c.hold == Hold::OwnerThatNeverAnswers) {
            hung.emplace(QStringList{ QStringLiteral("--hang") });
            ASSERT_TRUE(hung->isReady());
            ASSERT_TRUE(hung->waitForTargetsRequest());
        } else if (c.hold == Hold::LargeCopy) {
            // Copied 0.3 s before that copy, and still being read when it is made.
            ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), QByteArray(60 * 1024 * 1024, 'l')));
            TestSupport::spin(300ms);
        }
        const QString text
            = QStringLiteral("copied %1 ms before the paste list opened, held %2").arg(c.delay).arg(int(c.hold));
        ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), text.toUtf8()));
        TestSupport::spin(std::chrono::milliseconds(c.delay));
        ASSERT_TRUE(key(QStringLiteral("ctrl+alt+p")));
        const bool listShown = TestSupport::waitUntil([] { return windowVisible(QStringLiteral("Paste List")); }, 10s);
        const std::optional<History> history = waitForHistory(text, 10s);
        ASSERT_TRUE(key(QStringLiteral("Escape")));
        EXPECT_TRUE(TestSupport::waitUntil([] { return !windowVisible(QStringLiteral("Paste List")); }, 10s));
        EXPECT_TRUE(listShown);
        ASSERT_TRUE(history);
        EXPECT_EQ(sourceOf(*history), QStringLiteral("EditorApp"));
    }

    // Typed into the main window's search field and copied there with the keys.
    QByteArray mainWindow;
    ASSERT_TRUE(run(QStringLiteral("xdotool"),
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^All — .*$") },
        &mainWindow));
    ASSERT_TRUE(run(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"),
            QString::fromLatin1(mainWindow.trimmed().split('\n').value(0)) }));
    ASSERT_TRUE(key(QStringLiteral("ctrl+f")));
    ASSERT_TRUE(run(QStringLiteral("xdotool"),
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"),
            QStringLiteral("typed in our own window") }));
    ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+c")));
    QByteArray pasted;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        run(QStringLiteral("xclip"),
            { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o") }, &pasted);
        return pasted == "typed in our own window";
    }));
    TestSupport::spin(1500ms); // three ticks
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    ASSERT_TRUE(s_editor->activate());
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "after the copy in our own window"));
    ASSERT_TRUE(waitForHistory(QStringLiteral("after the copy in our own window"), 10s));
    EXPECT_TRUE(historiesTitled(QStringLiteral("typed in our own window")).isEmpty());
}

// An owner that answers its text at once but another type it offers only after the capture stopped waiting gave a
// copy: the text is recorded without the slow type.
TEST_F(CaptureEndToEnd, ACopyWithATypeAnsweredTooLateIsRecordedWithoutIt)
{
    ASSERT_TRUE(s_editor->activate());
    ClipboardOwner slow({ QStringLiteral("--slow"), QStringLiteral("2600") });
    ASSERT_TRUE(slow.isReady());
    const std::optional<History> history = waitForHistory(QStringLiteral("answered at once"), 15s);
    ASSERT_TRUE(history);
    QStringList types;
    for (const PasteboardItem& row : rowsOf(*history)) {
        types.append(row.type);
    }
    EXPECT_EQ(types, QStringList{ QStringLiteral("public.utf8-plain-text") });
}

// A program that offers a hundred thousand formats, or sends its copy a byte at a time for hours, holds the
// recording no longer than until the next copy: a copy made while it is read is recorded.
TEST_F(CaptureEndToEnd, AMisbehavingOwnerDoesNotHoldUpTheCopiesMadeWhileItIsRead)
{
    struct Case {
        const char* name;
        QStringList arguments;
        QByteArray requestRead;
    };
    const Case cases[] = {
        { "many formats", { QStringLiteral("--formats"), QStringLiteral("100000") }, "TARGETS" },
        { "drip", { QStringLiteral("--drip") }, "text/plain" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s_editor->activate());
        ClipboardOwner owner(c.arguments);
        ASSERT_TRUE(owner.isReady());
        ASSERT_TRUE(owner.waitForRequest(c.requestRead));
        const QString text = QStringLiteral("copied while the %1 owner was read").arg(QLatin1String(c.name));
        ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), text.toUtf8()));
        EXPECT_TRUE(waitForHistory(text, 15s));
    }
}

// A password manager offers its marker beside the secret; whatever it then does with the marker's own data (answers it
// too late, refuses it, lists it after many formats of its own or past the thousand targets a reading looks at), the
// list it offers names it, and nothing of the copy is read or recorded.
TEST_F(CaptureEndToEnd, ACopyOfferingAPasswordManagersMarkerIsNeitherReadNorRecorded)
{
    const char* const ways[] = { "late", "refused", "64", "1000" };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(s_editor->activate());
        const qsizetype before = programOutput().size();
        ClipboardOwner owner({ QStringLiteral("--secret"), QString::fromLatin1(way) });
        ASSERT_TRUE(owner.isReady());
        ASSERT_TRUE(owner.waitForTargetsRequest());
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                return programOutput().indexOf("owner marks its content as not to be recorded", before) >= 0
                    || !historiesTitled(QStringLiteral("kept secret")).isEmpty();
            },
            15s))
            << programOutput().mid(before).toStdString();
        EXPECT_TRUE(historiesTitled(QStringLiteral("kept secret")).isEmpty());
        EXPECT_EQ(owner.requests(), QByteArrayList{ "TARGETS" });
    }
    ASSERT_TRUE(copyWithXclip(QStringLiteral("UTF8_STRING"), "after the password manager's copies"));
    EXPECT_TRUE(waitForHistory(QStringLiteral("after the password manager's copies"), 15s));
}

// An owner that answers its text only after the capture stopped waiting, but its HTML at once, gave a copy with words:
// the HTML's text titles it, and the search finds it by one of them.
TEST_F(CaptureEndToEnd, ACopyWhoseTextCameTooLateIsTitledFromItsHtml)
{
    ASSERT_TRUE(s_editor->activate());
    ClipboardOwner owner({ QStringLiteral("--late-text"), QStringLiteral("2600") });
    ASSERT_TRUE(owner.isReady());
    const std::optional<History> history = waitForHistory(QStringLiteral("html answered at once"), 15s);
    ASSERT_TRUE(history);
    const auto found = historiesFound(QStringLiteral("html"));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first().id, history->id);
}
