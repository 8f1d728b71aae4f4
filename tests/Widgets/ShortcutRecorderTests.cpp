#include "Core/AppPaths.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "TestSupport.h"
#include "Widgets/ShortcutRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

constexpr quint32 XK_p = 0x70;
const QString pasteList = QStringLiteral("showPasteList");
const QString pasteStack = QStringLiteral("showPasteStack");
const QKeySequence ctrlAltP(Qt::CTRL | Qt::ALT | Qt::Key_P);
const FakeHotKeyGrabber::Key ctrlAltPKey{ XK_p, Qt::ControlModifier | Qt::AltModifier };

class ShortcutRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        shortcuts.onKeyUp(pasteList, [this] { ++fired; });
        shortcuts.onKeyUp(pasteStack, [] {});
    }

    // Types a combination into the recorder's field, as the user would after clicking it.
    static void type(ShortcutRecorder& recorder, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(recorder.findChild<QPushButton*>(QStringLiteral("field")), key, modifiers);
    }

    FakeHotKeyGrabber grabber;
    GlobalShortcuts shortcuts{ grabber };
    int fired = 0;
};

TEST_F(ShortcutRecorderTest, TypedCombinationIsStoredAndLiveAtOnce)
{
    ShortcutRecorder recorder(shortcuts, pasteList);
    EXPECT_EQ(recorder.fieldText(), QStringLiteral("Record Shortcut"));
    type(recorder, Qt::Key_Space); // Space on the focused field starts listening
    ASSERT_TRUE(recorder.isRecording());
    type(recorder, Qt::Key_Control, Qt::ControlModifier); // a modifier alone only shows what is held
    EXPECT_TRUE(recorder.isRecording());
    type(recorder, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);

    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(shortcuts.shortcut(pasteList), ctrlAltP);
    EXPECT_EQ(recorder.fieldText(), ctrlAltP.toString(QKeySequence::NativeText));
    grabber.release(ctrlAltPKey);
    EXPECT_EQ(fired, 1);
}

// While a recorder listens the program's own grabs are let go, so the combination reaches the recorder.
TEST_F(ShortcutRecorderTest, GlobalShortcutsPauseWhileListening)
{
    ASSERT_TRUE(shortcuts.setShortcut(pasteList, ctrlAltP));
    ShortcutRecorder recorder(shortcuts, pasteList);
    recorder.startRecording();
    EXPECT_TRUE(shortcuts.isPaused());
    EXPECT_TRUE(grabber.grabbed().empty());
    grabber.release(ctrlAltPKey);
    EXPECT_EQ(fired, 0);

    type(recorder, Qt::Key_Escape);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(shortcuts.isPaused());
    EXPECT_EQ(grabber.grabbed(), std::vector{ ctrlAltPKey });
    EXPECT_EQ(shortcuts.shortcut(pasteList), ctrlAltP);
}

TEST_F(ShortcutRecorderTest, ACombinationTheSettingsFileCannotTakeIsReportedAndNotKept)
{
    ASSERT_TRUE(shortcuts.setShortcut(pasteStack, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)));
    // A folder where the settings file belongs: nothing can be written there, not even by root.
    ASSERT_TRUE(QFile::remove(AppPaths::settingsFile()));
    ASSERT_TRUE(QDir().mkpath(AppPaths::settingsFile()));
    ShortcutRecorder recorder(shortcuts, pasteList);
    recorder.startRecording();
    type(recorder, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);

    EXPECT_EQ(recorder.message(),
        ctrlAltP.toString(QKeySequence::NativeText)
            + QStringLiteral(" could not be saved: the settings file cannot be written."));
    EXPECT_EQ(recorder.fieldText(), QStringLiteral("Record Shortcut"));
    EXPECT_TRUE(shortcuts.shortcut(pasteList).isEmpty());
    grabber.release(ctrlAltPKey);
    EXPECT_EQ(fired, 0) << "the combination is not live either";

    // Writable again, for the tests after this one.
    ASSERT_TRUE(QDir(AppPaths::settingsFile()).removeRecursively());
    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).sync();
}

TEST_F(ShortcutRecorderTest, BackspaceOrTheClearButtonRemovesTheCombination)
{
    for (const bool withButton : { false, true }) {
        ASSERT_TRUE(shortcuts.setShortcut(pasteList, ctrlAltP));
        ShortcutRecorder recorder(shortcuts, pasteList);
        if (withButton) {
            recorder.findChild<QAbstractButton*>(QStringLiteral("clear"))->click();
        } else {
            recorder.startRecording();
            type(recorder, Qt::Key_Backspace);
        }
        EXPECT_TRUE(shortcuts.shortcut(pasteList).isEmpty()) << withButton;
        EXPECT_TRUE(grabber.grabbed().empty()) << withButton;
        EXPECT_EQ(recorder.fieldText(), QStringLiteral("Record Shortcut"));
    }
}

TEST_F(ShortcutRecorderTest, RefusedCombinationsShowAMessageAndStoreNothing)
{
    ASSERT_TRUE(shortcuts.setShortcut(pasteStack, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)));
    ASSERT_TRUE(shortcuts.setShortcut(pasteList, QKeySequence(Qt::META | Qt::Key_F2)));
    grabber.refuse(ctrlAltPKey);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* says;
    };
    const Case cases[] = {
        { Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, "held by another program" },
        { Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, "already used for “Show Paste Stack”" },
        { Qt::Key_P, Qt::NoModifier, "with Ctrl, Alt or Super" },
        { Qt::Key_P, Qt::ShiftModifier, "with Ctrl, Alt or Super" },
    };
    for (const Case& c : cases) {
        ShortcutRecorder recorder(shortcuts, pasteList);
        recorder.startRecording();
        type(recorder, c.key, c.modifiers);
        EXPECT_TRUE(recorder.message().contains(QString::fromUtf8(c.says))) << recorder.message().toStdString();
        EXPECT_EQ(shortcuts.shortcut(pasteList), QKeySequence(Qt::META | Qt::Key_F2)) << c.says;
        EXPECT_FALSE(shortcuts.isPaused());
    }
    // A function key may stand alone; a refusal message goes with the next good combination.
    ShortcutRecorder recorder(shortcuts, pasteList);
    recorder.record(QKeySequence(Qt::Key_P));
    EXPECT_FALSE(recorder.message().isEmpty());
    recorder.record(QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(recorder.message().isEmpty());
    EXPECT_EQ(shortcuts.shortcut(pasteList), QKeySequence(Qt::Key_F9));
}

TEST_F(ShortcutRecorderTest, EveryRecorderOfANameShowsTheStoredCombination)
{
    ShortcutRecorder first(shortcuts, pasteList);
    ShortcutRecorder second(shortcuts, pasteList);
    ShortcutRecorder other(shortcuts, pasteStack);
    first.record(ctrlAltP);
    EXPECT_EQ(second.fieldText(), ctrlAltP.toString(QKeySequence::NativeText));
    EXPECT_EQ(other.fieldText(), QStringLiteral("Record Shortcut"));
}

} // namespace
