#include "FileFixture.h"

#include "Core/AppPaths.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <algorithm>

#include "MessageCapture.h"
#include "TestSupport.h"

namespace {

enum class Position { LastPosition = 0, MouseCursor = 1 };

std::optional<Position> positionFromRawValue(int raw)
{
    if (raw == 0 || raw == 1) {
        return static_cast<Position>(raw);
    }
    return std::nullopt;
}

enum class Pane { General, About };

QString paneRawValue(Pane pane)
{
    return pane == Pane::General ? QStringLiteral("general") : QStringLiteral("about");
}

std::optional<Pane> paneFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("general")) {
        return Pane::General;
    }
    if (raw == QLatin1String("about")) {
        return Pane::About;
    }
    return std::nullopt;
}

} // namespace

template <> struct SharedValueTraits<Position> : IntegerRawValue<Position, &positionFromRawValue> {
};
template <> struct SharedValueTraits<Pane> : TextRawValue<Pane, &paneRawValue, &paneFromRawValue> {
};

namespace {

const SharedKey<bool> flagKey = SharedKey<bool>::settings(QStringLiteral("flag"), true);
const SharedKey<int> limitKey = SharedKey<int>::settings(QStringLiteral("limit"), 2000);
const SharedKey<qint64> bigKey = SharedKey<qint64>::settings(QStringLiteral("big"), 0);
const SharedKey<double> ratioKey = SharedKey<double>::settings(QStringLiteral("ratio"), 0.5);
const SharedKey<QString> textKey = SharedKey<QString>::settings(QStringLiteral("text"), QStringLiteral("History"));
const SharedKey<std::optional<QString>> maybeKey
    = SharedKey<std::optional<QString>>::settings(QStringLiteral("maybe"), QStringLiteral("fallback"));
const SharedKey<Position> positionKey
    = SharedKey<Position>::settings(QStringLiteral("position"), Position::LastPosition);
const SharedKey<Pane> paneKey = SharedKey<Pane>::settings(QStringLiteral("pane"), Pane::General);
const SharedKey<bool> pausedKey = SharedKey<bool>::inMemory(QStringLiteral("paused"), false);
const SharedKey<QList<int>> listInMemory = SharedKey<QList<int>>::inMemory(QStringLiteral("numbers"), { 1, 2 });

using SharedValueStoreTest = FileFixture;

TEST_F(SharedValueStoreTest, SettingsReadTheirDefaultWhenAbsent)
{
    SharedValueStore store;
    EXPECT_TRUE(store.get(flagKey));
    EXPECT_EQ(store.get(limitKey), 2000);
    EXPECT_EQ(store.get(maybeKey), std::optional<QString>(QStringLiteral("fallback")));
    EXPECT_EQ(store.get(paneKey), Pane::General);
    EXPECT_FALSE(QFile::exists(AppPaths::settingsFile()));
}

TEST_F(SharedValueStoreTest, SettingsPersistForAFreshStore)
{
    {
        SharedValueStore writer;
        writer.set(flagKey, false);
        writer.set(limitKey, 500);
        writer.set(bigKey, qint64(1) << 40);
        writer.set(ratioKey, 0.25);
        writer.set(textKey, QStringLiteral("a, b \"quoted\" @at\nline ä"));
        writer.set(maybeKey, std::nullopt);
        writer.set(positionKey, Position::MouseCursor);
        writer.set(paneKey, Pane::About);
    }
    SharedValueStore reader;
    EXPECT_FALSE(reader.get(flagKey));
    EXPECT_EQ(reader.get(limitKey), 500);
    EXPECT_EQ(reader.get(bigKey), qint64(1) << 40);
    EXPECT_DOUBLE_EQ(reader.get(ratioKey), 0.25);
    EXPECT_EQ(reader.get(textKey), QStringLiteral("a, b \"quoted\" @at\nline ä"));
    EXPECT_EQ(reader.get(maybeKey), std::nullopt);
    EXPECT_EQ(reader.get(positionKey), Position::MouseCursor);
    EXPECT_EQ(reader.get(paneKey), Pane::About);

    // The same key names other parts of the program (and the user) see in the file.
    QSettings file(AppPaths::settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("limit")).toInt(), 500);
    EXPECT_EQ(file.value(QStringLiteral("pane")).toString(), QStringLiteral("about"));
    EXPECT_EQ(file.value(QStringLiteral("position")).toInt(), 1);
    EXPECT_EQ(fileMode(AppPaths::settingsFile()), 0600);
}

// The settings folder is the user's alone whatever the umask the program was started with, as the data folder is:
// made 0700 by the first write, and one an earlier start left open made 0700 again.
TEST_F(SharedValueStoreTest, TheSettingsFolderIsTheUsersAloneWhateverTheUmask)
{
    const QString folder = QFileInfo(AppPaths::settingsFile()).path();
    const struct {
        const char* name;
        mode_t umask;
        int folderBefore; // -1: none
    } cases[] = {
        { "umask 000", 0, -1 },
        { "umask 022", 022, -1 },
        { "a folder left open under umask 000", 0, 0777 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::resetUserFolders();
        const mode_t previous = ::umask(c.umask);
        if (c.folderBefore >= 0) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(c.folderBefore)), 0);
        }
        {
            SharedValueStore store;
            store.set(limitKey, 500);
        }
        ::umask(previous);
        EXPECT_EQ(fileMode(folder), 0700);
        EXPECT_EQ(fileMode(AppPaths::settingsFile()), 0600);
        EXPECT_EQ(SharedValueStore().get(limitKey), 500);
    }
}

TEST_F(SharedValueStoreTest, SettingsFileIsReadStrictly)
{
    struct Case {
        const char* file;
        bool flag;
        int limit;
        Position position;
        Pane pane;
        double ratio;
    };
    const Case cases[] = {
        { "[General]\nflag=false\nlimit=300\nposition=1\npane=about\nratio=0.75\n", false, 300, Position::MouseCursor,
            Pane::About, 0.75 },
        // Edited into nonsense: every key reads as its default.
        { "[General]\nflag=banana\nlimit=12abc\nposition=7\npane=sideways\nratio=\n", true, 2000,
            Position::LastPosition, Pane::General, 0.5 },
        { "[General]\nlimit=99999999999\npane=About\n", true, 2000, Position::LastPosition, Pane::General, 0.5 },
    };
    for (const Case& c : cases) {
        writeFile(AppPaths::settingsFile(), c.file);
        SharedValueStore store;
        EXPECT_EQ(store.get(flagKey), c.flag) << c.file;
        EXPECT_EQ(store.get(limitKey), c.limit) << c.file;
        EXPECT_EQ(store.get(positionKey), c.position) << c.file;
        EXPECT_EQ(store.get(paneKey), c.pane) << c.file;
        EXPECT_DOUBLE_EQ(store.get(ratioKey), c.ratio) << c.file;
    }
}

// QSettings rewrites a file it could not parse from what it understood of it, so the user's bytes are kept
// beside it before the first write; what did parse is written back with the new value.
TEST_F(SharedValueStoreTest, ADamagedSettingsFileIsKeptBesideItBeforeTheFirstWrite)
{
    const QString kept = AppPaths::settingsFile() + QStringLiteral(".damaged");
    const QByteArray damaged("[General]\nlimit=300\n\x01\x02 no setting\npane=about\n");
    writeFile(AppPaths::settingsFile(), damaged);
    MessageCapture log;
    {
        SharedValueStore store;
        EXPECT_EQ(store.get(limitKey), 300);
        EXPECT_FALSE(QFile::exists(kept)); // reading keeps nothing
        store.set(flagKey, false);
        store.set(ratioKey, 0.25);
    }
    EXPECT_EQ(readFile(kept), damaged);
    SharedValueStore reader;
    EXPECT_FALSE(reader.get(flagKey));
    EXPECT_DOUBLE_EQ(reader.get(ratioKey), 0.25);
    EXPECT_EQ(reader.get(limitKey), 300);
    EXPECT_EQ(reader.get(paneKey), Pane::About);
    const auto lines = log.inCategory("quorvane.sharedvalues");
    const auto count = [&](const char* words) {
        return std::count_if(lines.begin(), lines.end(), [&](const MessageCapture::Line& line) {
            return line.text.contains(QLatin1String(words)) && line.text.contains(AppPaths::settingsFile());
        });
    };
    EXPECT_EQ(count("Could not read"), 1);
    EXPECT_EQ(count("Could not write"), 0);

    // Damaged again, later: beside the first, which stays; the same bytes again are kept once.
    const QByteArray garbage("\x89PNG\r\n\x1a\n");
    for (int time = 0; time < 2; ++time) {
        writeFile(AppPaths::settingsFile(), garbage);
        SharedValueStore store;
        store.set(limitKey, 400 + time);
    }
    EXPECT_EQ(readFile(kept), damaged);
    EXPECT_EQ(readFile(kept + QStringLiteral("-2")), garbage);
    EXPECT_FALSE(QFile::exists(kept + QStringLiteral("-3")));
}

TEST_F(SharedValueStoreTest, InMemoryKeysAreSharedButNotPersisted)
{
    SharedValueStore store;
    Shared<bool> one(pausedKey, store);
    Shared<bool> other(SharedKey<bool>::inMemory(QStringLiteral("paused"), false), store);
    one.toggle();
    EXPECT_TRUE(other.get());
    store.set(listInMemory, { 3 });
    EXPECT_EQ(store.get(listInMemory), QList<int>{ 3 });
    EXPECT_FALSE(QFile::exists(AppPaths::settingsFile()));

    SharedValueStore nextProcess;
    EXPECT_FALSE(nextProcess.get(pausedKey));
    EXPECT_EQ(nextProcess.get(listInMemory), (QList<int>{ 1, 2 }));
}

TEST_F(SharedValueStoreTest, ResetForgetsValuesAndRereadsTheFiles)
{
    SharedValueStore& store = SharedValueStore::shared();
    store.set(pausedKey, true);
    store.set(limitKey, 42);
    TestSupport::resetUserFolders();
    store.reset();
    EXPECT_FALSE(store.get(pausedKey));
    EXPECT_EQ(store.get(limitKey), 2000);
}

TEST_F(SharedValueStoreTest, WriteReRunsOnlyTheObservationsThatReadThatKey)
{
    SharedValueStore store;
    int flagRuns = 0;
    int pausedRuns = 0;
    bool seenFlag = false;
    const ObservationToken flagWatcher = observe([&] {
        ++flagRuns;
        seenFlag = store.get(flagKey);
    });
    const ObservationToken pausedWatcher = observe([&] {
        ++pausedRuns;
        store.get(pausedKey);
    });

    store.set(flagKey, false);
    EXPECT_EQ(flagRuns, 2);
    EXPECT_FALSE(seenFlag);
    EXPECT_EQ(pausedRuns, 1);

    // A second declaration of the same key is the same value.
    Shared<bool>(SharedKey<bool>::settings(QStringLiteral("flag"), true), store).set(true);
    EXPECT_EQ(flagRuns, 3);
    EXPECT_TRUE(seenFlag);

    store.set(limitKey, 1);
    EXPECT_EQ(flagRuns, 3);
    EXPECT_EQ(pausedRuns, 1);
}

TEST_F(SharedValueStoreTest, WriteFromAnotherThreadIsSeenAtOnceAndReRunsOnTheMainThread)
{
    SharedValueStore store;
    QThread* ranOn = nullptr;
    int runs = 0;
    const ObservationToken token = observe([&] {
        ++runs;
        ranOn = QThread::currentThread();
        store.get(pausedKey);
    });
    bool readBack = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        store.set(pausedKey, true);
        readBack = store.get(pausedKey);
    }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(readBack);
    EXPECT_TRUE(store.get(pausedKey));
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return runs == 2; }));
    EXPECT_EQ(ranOn, QThread::currentThread());
}

} // namespace
