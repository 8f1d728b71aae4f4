#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "TestSupport.h"
#include "Tutorial/TutorialView.h"
#include "Tutorial/TutorialWindowController.h"
#include "Widgets/ShortcutRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    TutorialWindowController& tutorial()
    {
        if (!controller) {
            helper = std::make_unique<PermissionHelper>(probe);
            controller = std::make_unique<TutorialWindowController>(shortcuts, *helper, [this] { ++mainWindowShown; });
            controller->showWindow();
        }
        return *controller;
    }

    FakeAccessibilityProbe probe;
    FakeHotKeyGrabber grabber;
    GlobalShortcuts shortcuts{ grabber };
    std::unique_ptr<PermissionHelper> helper;
    std::unique_ptr<TutorialWindowController> controller;
    int mainWindowShown = 0;
};

// X11 has no permission to wait for: a display without the extensions never gets them, so the first
// launch must be able to end anyway, saying what stays off.
TEST_F(TutorialTest, CanBeFinishedWithoutKeyboardAccessAndSaysWhatStaysOff)
{
    probe.setReport({ true, true, true, false });
    TutorialView* view = tutorial().view();
    EXPECT_TRUE(view->startButton()->isEnabled());
    EXPECT_TRUE(view->featuresOffText().contains(QStringLiteral("snippet expansion")));

    probe.setTrusted(true);
    helper->recheck();
    EXPECT_TRUE(view->featuresOffText().isEmpty());
}

TEST_F(TutorialTest, StartEndsTheFirstLaunchClosesTheTutorialAndOpensTheMainWindow)
{
    tutorial().view()->startButton()->click();
    EXPECT_FALSE(Shared<bool>(isFirstLaunchKey).get());
    EXPECT_FALSE(tutorial().window()->isVisible());
    EXPECT_EQ(mainWindowShown, 1);
}

TEST_F(TutorialTest, ReturnStartsButClosingOtherwiseKeepsTheFirstLaunch)
{
    tutorial().window()->close();
    EXPECT_TRUE(Shared<bool>(isFirstLaunchKey).get());
    EXPECT_EQ(mainWindowShown, 0);

    tutorial().showWindow();
    QTest::keyClick(tutorial().view(), Qt::Key_Return);
    EXPECT_FALSE(Shared<bool>(isFirstLaunchKey).get());
    EXPECT_EQ(mainWindowShown, 1);
}

// However listening ends, the Return that follows starts Quorvane instead of listening again: also when the
// combination was refused, whose reason stays shown.
TEST_F(TutorialTest, ReturnAfterListeningEndsStarts)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QKeySequence stored;
        bool refused = false;
    };
    const Case cases[] = {
        { "a combination", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier,
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P) },
        { "Escape", Qt::Key_Escape, Qt::NoModifier, QKeySequence() },
        { "BackSpace", Qt::Key_Backspace, Qt::NoModifier, QKeySequence() },
        { "a key without a modifier", Qt::Key_P, Qt::NoModifier, QKeySequence(), true },
        { "a combination another shortcut uses", Qt::Key_M, Qt::ControlModifier | Qt::AltModifier, QKeySequence(),
            true },
        { "a combination another program holds", Qt::Key_H, Qt::ControlModifier | Qt::AltModifier, QKeySequence(),
            true },
    };
    shortcuts.onKeyUp(QStringLiteral("showPasteList"), [] {});
    grabber.refuse({ 'h', Qt::ControlModifier | Qt::AltModifier });
    const auto typeOnFocus = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        shortcuts.setShortcut(QStringLiteral("showPasteList"), QKeySequence());
        shortcuts.setShortcut(QStringLiteral("showMainWindow"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
        Shared<bool>(isFirstLaunchKey).set(true);
        mainWindowShown = 0;
        QWidget* window = tutorial().window();
        window->activateWindow();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isActiveWindow(); }));
        tutorial().view()->recorder()->setFocus();
        typeOnFocus(Qt::Key_Return);
        ASSERT_TRUE(tutorial().view()->recorder()->isRecording());
        typeOnFocus(c.key, c.modifiers);
        ASSERT_FALSE(tutorial().view()->recorder()->isRecording());
        EXPECT_EQ(shortcuts.shortcut(QStringLiteral("showPasteList")), c.stored);

        EXPECT_EQ(tutorial().view()->recorder()->message().isEmpty(), !c.refused);

        typeOnFocus(Qt::Key_Return);
        EXPECT_FALSE(tutorial().view()->recorder()->isRecording());
        EXPECT_EQ(mainWindowShown, 1);
        EXPECT_FALSE(Shared<bool>(isFirstLaunchKey).get());
    }
}

TEST_F(TutorialTest, RecordsTheSamePasteListShortcutAsTheShortcutsPane)
{
    ShortcutRecorder paneRecorder(shortcuts, QStringLiteral("showPasteList"));
    tutorial().view()->recorder()->record(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    EXPECT_EQ(shortcuts.shortcut(QStringLiteral("showPasteList")), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    EXPECT_EQ(
        paneRecorder.fieldText(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V).toString(QKeySequence::NativeText));
}

} // namespace
