/*
 * Tests GlobalShortcuts on a FakeHotKeyGrabber. setShortcut records a key sequence under a name,
 * stores it in the settings file's GlobalShortcuts group and grabs it; onKeyUp attaches the
 * handler run when the grabbed key is released; and a new object reads the stored sequences back.
 * setShortcut returns a ShortcutChange that tests as false when the sequence is unusable, held by
 * another program or cannot be stored. shortcutChanged is expected once per successful change.
 * setPaused lets every grab go and takes them back, and nameUsing finds the name holding a
 * sequence. SetUp resets the user folders, so each test starts without a settings file.
 */
#include "Core/AppPaths.h"
#include "DiskFaults.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/HotKeys/GlobalShortcuts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

#include <sys/stat.h>

namespace {

// X11 keysyms for a, b and v, the key half of each grab the fake grabber records.
constexpr quint32 XK_a = 0x61;
constexpr quint32 XK_b = 0x62;
constexpr quint32 XK_v = 0x76;

const QString pasteList = QStringLiteral("showPasteList");
const QKeySequence ctrlShiftV(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
// The grab that Ctrl+Shift+V is expected to become: the lower-case letter's keysym plus Qt
// modifiers.
const FakeHotKeyGrabber::Key ctrlShiftVKey{ XK_v, Qt::ControlModifier | Qt::ShiftModifier };

class GlobalShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::resetUserFolders(); }

    // Counts the key-up calls of one name.
    void countKeyUps(const QString& name)
    {
        // A handler set here replaces any earlier one for the same name, as
        // ALaterHandlerReplacesTheEarlierOne checks.
        shortcuts->onKeyUp(name, [this] { ++keyUps; });
    }

    QVariant storedValue(const QString& name) const
    {
        // Reads the stored value back in INI format under the GlobalShortcuts group. An invalid
        // QVariant means the name has no entry in the file.
        QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
        return settings.value(QStringLiteral("GlobalShortcuts/") + name);
    }

    FakeHotKeyGrabber grabber;
    std::unique_ptr<GlobalShortcuts> shortcuts = std::make_unique<GlobalShortcuts>(grabber);
    int keyUps = 0;
};

TEST_F(GlobalShortcutsTest, NoNameHasACombinationUntilOneIsRecorded)
{
    // A handler alone grabs nothing; only a recorded sequence leads to a grab.
    countKeyUps(pasteList);
    EXPECT_TRUE(shortcuts->shortcut(pasteList).isEmpty());
    EXPECT_TRUE(grabber.grabbed().empty());
}

TEST_F(GlobalShortcutsTest, StoresTheCombinationUnderItsNameInTheSettingsFile)
{
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    EXPECT_EQ(storedValue(pasteList).toString(), QStringLiteral("Ctrl+Shift+V"));
    EXPECT_EQ(shortcuts->shortcut(pasteList), ctrlShiftV);
}

// A shortcut recorded first makes the settings folder, the user's alone under any umask.
TEST_F(GlobalShortcutsTest, TheFirstCombinationStoredMakesTheSettingsFolderTheUsersAloneUnderUmask000)
{
    const QString folder = QFileInfo(AppPaths::settingsFile()).path();
    ASSERT_FALSE(QFileInfo::exists(folder));
    // With umask 0, a folder made with a wide default mode keeps every permission bit, so finding
    // 0700 afterwards shows the mode is set by the code itself. The old umask is restored at once
    // so later tests are unaffected.
    const mode_t previous = ::umask(0);
    const ShortcutChange change = shortcuts->setShortcut(pasteList, ctrlShiftV);
    ::umask(previous);
    ASSERT_TRUE(change);
    EXPECT_EQ(storedValue(pasteList).toString(), QStringLiteral("Ctrl+Shift+V"));
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(GlobalShortcutsTest, FiresWhenTheKeyIsReleasedNotWhenItGoesDown)
{
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    ASSERT_EQ(grabber.grabbed(), std::vector{ ctrlShiftVKey });

    // The press alone runs nothing; only the release counts.
    grabber.press(ctrlShiftVKey);
    EXPECT_EQ(keyUps, 0);
    grabber.release(ctrlShiftVKey);
    EXPECT_EQ(keyUps, 1);
}

TEST_F(GlobalShortcutsTest, AStoredCombinationSurvivesARestart)
{
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    // Destroying the object must drop its grab. The new object grabs the stored sequence at
    // construction, and countKeyUps is called again because the earlier handler belonged to the
    // destroyed object.
    shortcuts.reset();
    EXPECT_TRUE(grabber.grabbed().empty()) << "a destroyed object must let its keys go";

    shortcuts = std::make_unique<GlobalShortcuts>(grabber);
    EXPECT_EQ(shortcuts->shortcut(pasteList), ctrlShiftV);
    countKeyUps(pasteList);
    grabber.release(ctrlShiftVKey);
    EXPECT_EQ(keyUps, 1);
}

TEST_F(GlobalShortcutsTest, AnEmptySequenceRemovesTheCombination)
{
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, QKeySequence()));

    // Clearing removes the key from the file instead of storing an empty string.
    EXPECT_FALSE(storedValue(pasteList).isValid());
    EXPECT_TRUE(shortcuts->shortcut(pasteList).isEmpty());
    EXPECT_TRUE(grabber.grabbed().empty());
}

TEST_F(GlobalShortcutsTest, ANewCombinationReplacesTheOldGrab)
{
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)));
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)));

    const FakeHotKeyGrabber::Key b{ XK_b, Qt::ControlModifier | Qt::AltModifier };
    // Only the B grab remains, so the A grab was released when the sequence changed.
    EXPECT_EQ(grabber.grabbed(), std::vector{ b });
    grabber.release(b);
    EXPECT_EQ(keyUps, 1);
}

TEST_F(GlobalShortcutsTest, ACombinationAnotherProgramHoldsIsRefusedAndTheOldOneKept)
{
    const QKeySequence ctrlAltA(Qt::CTRL | Qt::ALT | Qt::Key_A);
    const FakeHotKeyGrabber::Key a{ XK_a, Qt::ControlModifier | Qt::AltModifier };
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlAltA));
    // Ctrl+Alt+B is refused before the change. The failed call must keep Ctrl+Alt+A stored,
    // grabbed and firing.
    grabber.refuse({ XK_b, Qt::ControlModifier | Qt::AltModifier });

    EXPECT_FALSE(shortcuts->setShortcut(pasteList, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)));
    EXPECT_EQ(shortcuts->shortcut(pasteList), ctrlAltA);
    EXPECT_EQ(grabber.grabbed(), std::vector{ a });
    grabber.release(a);
    EXPECT_EQ(keyUps, 1);
}

TEST_F(GlobalShortcutsTest, SequencesOneGrabCannotStandForAreRefused)
{
    // Neither can be a single grab: two chords need two presses, and VolumeUp maps to no keysym
    // here. Neither may reach the file.
    const QKeySequence unusable[] = {
        QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C), // two chords
        QKeySequence(Qt::Key_VolumeUp), // no keysym for it here
    };
    for (const QKeySequence& sequence : unusable) {
        EXPECT_FALSE(shortcuts->setShortcut(pasteList, sequence)) << sequence.toString().toStdString();
        EXPECT_FALSE(storedValue(pasteList).isValid());
    }
}

TEST_F(GlobalShortcutsTest, AStoredCombinationHeldByAnotherProgramStaysInactive)
{
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    // After another program takes the key, the expectation is no grab, while shortcut() still
    // reports the recorded sequence.
    grabber.refuse(ctrlShiftVKey);
    countKeyUps(pasteList);
    EXPECT_TRUE(grabber.grabbed().empty());
    EXPECT_EQ(shortcuts->shortcut(pasteList), ctrlShiftV) << "the user's recording is not thrown away";
}

TEST_F(GlobalShortcutsTest, ALaterHandlerReplacesTheEarlierOne)
{
    int earlier = 0;
    shortcuts->onKeyUp(pasteList, [&] { ++earlier; });
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    countKeyUps(pasteList);

    // The handler attached before setShortcut is replaced by countKeyUps, so the one grab counts
    // only in keyUps.
    EXPECT_EQ(grabber.grabbed().size(), 1u);
    grabber.release(ctrlShiftVKey);
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(keyUps, 1);
}

TEST_F(GlobalShortcutsTest, NamesAreIndependent)
{
    const QString pasteStack = QStringLiteral("showPasteStack");
    int stackKeyUps = 0;
    countKeyUps(pasteList);
    shortcuts->onKeyUp(pasteStack, [&] { ++stackKeyUps; });
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    ASSERT_TRUE(shortcuts->setShortcut(pasteStack, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)));
    // Clearing pasteList leaves pasteStack's grab and handler untouched.
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, QKeySequence()));

    grabber.release({ XK_b, Qt::ControlModifier | Qt::ShiftModifier });
    EXPECT_EQ(stackKeyUps, 1);
    EXPECT_EQ(keyUps, 0);
    EXPECT_EQ(shortcuts->shortcut(pasteStack).toString(), QStringLiteral("Ctrl+Shift+B"));
}

TEST_F(GlobalShortcutsTest, TellsEveryRecorderWhenACombinationChanges)
{
    QSignalSpy changed(shortcuts.get(), &GlobalShortcuts::shortcutChanged);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, QKeySequence()));
    // The VolumeUp change fails, so only the two successful changes emit, and the first one
    // carries the name as its argument.
    EXPECT_FALSE(shortcuts->setShortcut(pasteList, QKeySequence(Qt::Key_VolumeUp)));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toString(), pasteList);
}

// A recorder listening must receive every key itself, also the ones this program grabbed.
TEST_F(GlobalShortcutsTest, PausingLetsEveryGrabGoUntilResumed)
{
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    // Pausing releases all grabs, so a release meanwhile runs nothing.
    shortcuts->setPaused(true);
    EXPECT_TRUE(grabber.grabbed().empty());
    grabber.release(ctrlShiftVKey);
    EXPECT_EQ(keyUps, 0);

    // Set while paused: checked against other programs at once, taken only on resume.
    const FakeHotKeyGrabber::Key b{ XK_b, Qt::ControlModifier | Qt::AltModifier };
    // Ctrl+Alt+A, refused, fails at once. Ctrl+Alt+B becomes the stored sequence, and resuming
    // grabs only that.
    grabber.refuse({ XK_a, Qt::ControlModifier | Qt::AltModifier });
    EXPECT_FALSE(shortcuts->setShortcut(pasteList, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)));
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)));
    EXPECT_TRUE(grabber.grabbed().empty());

    shortcuts->setPaused(false);
    EXPECT_EQ(grabber.grabbed(), std::vector{ b });
    grabber.release(b);
    EXPECT_EQ(keyUps, 1);
}

TEST_F(GlobalShortcutsTest, ACombinationTakenByAnotherProgramWhilePausedStaysInactive)
{
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    shortcuts->setPaused(true);
    // The refusal arrives while paused, so taking the key back on resume fails and the recorded
    // sequence is kept.
    grabber.refuse(ctrlShiftVKey);
    shortcuts->setPaused(false);
    EXPECT_TRUE(grabber.grabbed().empty());
    EXPECT_EQ(shortcuts->shortcut(pasteList), ctrlShiftV);
}

TEST_F(GlobalShortcutsTest, FindsTheOtherNameUsingACombination)
{
    const QString pasteStack = QStringLiteral("showPasteStack");
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));
    EXPECT_EQ(shortcuts->nameUsing(ctrlShiftV), pasteList);
    // The second argument names one to skip. Asking as pasteList finds no other name, asking as
    // pasteStack finds pasteList, and an empty sequence matches no name.
    EXPECT_EQ(shortcuts->nameUsing(ctrlShiftV, pasteList), QString());
    EXPECT_EQ(shortcuts->nameUsing(ctrlShiftV, pasteStack), pasteList);
    EXPECT_EQ(shortcuts->nameUsing(QKeySequence()), QString());
}

} // namespace

namespace {

// Writes raw bytes as the settings file, making its folder first. An ASSERT failing here returns
// from this helper only, not from the calling test.
void writeSettingsFile(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(AppPaths::settingsFile()).path());
    QFile file(AppPaths::settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A settings file with a line that is no setting between two that are, used as damaged input.
const QByteArray damagedSettings("[General]\nlimit=300\n\x01\x02 no setting\npane=about\n");

} // namespace

// QSettings rewrites a file it could not parse from what it understood of it: the user's bytes go aside first,
// and the combination stored over them is reported as stored.
TEST_F(GlobalShortcutsTest, TheFirstCombinationStoredOverADamagedFileKeepsTheFileAsideAndIsStored)
{
    writeSettingsFile(damagedSettings);
    countKeyUps(pasteList);
    ASSERT_TRUE(shortcuts->setShortcut(pasteList, ctrlShiftV));

    // The user's bytes must sit unchanged beside the file with a .damaged suffix. The rewritten
    // file holds both the new shortcut and the old limit and reads back without error.
    EXPECT_EQ(fileBytes(AppPaths::settingsFile() + QStringLiteral(".damaged")), damagedSettings);
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(
        settings.value(QStringLiteral("GlobalShortcuts/") + pasteList).toString(), QStringLiteral("Ctrl+Shift+V"));
    EXPECT_EQ(settings.value(QStringLiteral("limit")).toInt(), 300);
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(grabber.grabbed(), std::vector{ ctrlShiftVKey });
}

TEST_F(GlobalShortcutsTest, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver)
{
    writeSettingsFile(damagedSettings);
    // Every name a copy could take holds other bytes already.
    for (int copy = 1; copy <= 100; ++copy) {
        // Copy 1 takes the name .damaged, and copies 2 to 100 take .damaged-2 to .damaged-100,
        // each holding only its own number.
        QFile kept(AppPaths::settingsFile() + QStringLiteral(".damaged")
            + (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy)));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(QByteArray::number(copy));
    }
    countKeyUps(pasteList);
    const ShortcutChange change = shortcuts->setShortcut(pasteList, ctrlShiftV);
    // With nowhere to keep the bytes, the change fails as NotStored, the damaged file stays byte
    // for byte and nothing is grabbed.
    EXPECT_EQ(change.failure, ShortcutChange::Failure::NotStored);
    EXPECT_EQ(fileBytes(AppPaths::settingsFile()), damagedSettings);
    EXPECT_TRUE(grabber.grabbed().empty());
}
