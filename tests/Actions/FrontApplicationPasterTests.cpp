#include "Actions/FrontApplicationPaster.h"

#include "Extensions/PasteboardType.h"
#include "KeypressMonitor/KeyboardSimulator.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr quint32 keysymV = 0x76;
constexpr WindowID editor = 0x2a00007;
constexpr WindowID panel = 0x3c00003;

const FakeKeyEventPoster::Press ctrlV{ keysymV, Qt::ControlModifier };

class PasterTest : public ::testing::Test {
protected:
    PasterTest()
        : m_permission(m_probe)
        , m_keyboard(m_poster, m_workspace)
        , m_paster(m_workspace, m_keyboard, m_permission, [this] { ++m_keyboardAccessWindows; })
    {
    }

    // A write-back that records that it ran and whether the keystroke had been posted by then.
    FrontApplicationPaster::WriteBack writing(bool succeeds = true)
    {
        return [this, succeeds] {
            ++m_writes;
            m_postedBeforeWrite = !m_poster.posted().empty();
            return succeeds;
        };
    }

    FrontApplicationPaster::Completion recording()
    {
        return [this](PasteOutcome outcome) { m_outcomes.append(outcome); };
    }

    FakeAccessibilityProbe m_probe;
    PermissionHelper m_permission;
    FakeKeyEventPoster m_poster;
    FakeWorkspace m_workspace;
    KeyboardSimulator m_keyboard;
    int m_keyboardAccessWindows = 0;
    FrontApplicationPaster m_paster;
    int m_writes = 0;
    bool m_postedBeforeWrite = false;
    QList<PasteOutcome> m_outcomes;
};

} // namespace

TEST_F(PasterTest, WithoutATargetTheKeystrokeFollowsTheWriteAtOnce)
{
    m_paster.paste(std::nullopt, writing(), recording());
    EXPECT_EQ(m_writes, 1);
    EXPECT_FALSE(m_postedBeforeWrite);
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlV });
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
}

TEST_F(PasterTest, NothingWrittenMeansNoKeystroke)
{
    m_workspace.setActiveWindow(panel);
    m_paster.paste(editor, writing(false), recording());
    EXPECT_TRUE(m_poster.posted().empty());
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::NothingWritten });
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
    EXPECT_EQ(m_keyboardAccessWindows, 0);
}

TEST_F(PasterTest, WithoutKeyboardAccessTheUserIsShownWhyInsteadOfAKeystroke)
{
    m_probe.setTrusted(false);
    m_permission.recheck();
    m_paster.paste(editor, writing(), recording());
    EXPECT_EQ(m_writes, 1); // the item is on the clipboard, to be pasted by hand
    EXPECT_TRUE(m_poster.posted().empty());
    EXPECT_EQ(m_keyboardAccessWindows, 1);
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::NoKeyboardAccess });
}

TEST_F(PasterTest, TheKeystrokeWaitsUntilTheWindowManagerReportsTheTargetActive)
{
    m_workspace.setActiveWindow(panel);
    m_workspace.setActivatesOnRequest(false);
    m_paster.paste(editor, writing(), recording());
    EXPECT_EQ(m_workspace.activationRequests(), QList<WindowID>{ editor });
    EXPECT_TRUE(m_paster.isWaiting());
    TestSupport::spin(50ms);
    EXPECT_TRUE(m_poster.posted().empty());
    EXPECT_TRUE(m_outcomes.isEmpty());

    m_workspace.setActiveWindow(editor);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_outcomes.isEmpty(); }));
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlV });
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
}

TEST_F(PasterTest, AnActiveTargetIsNotActivatedAgain)
{
    m_workspace.setActiveWindow(editor);
    m_paster.paste(editor, writing(), recording());
    EXPECT_TRUE(m_workspace.activationRequests().isEmpty());
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Pasted });
}

TEST_F(PasterTest, ATargetThatNeverComesOrIsGoneGetsThePasteInTheActiveWindow)
{
    m_workspace.setActiveWindow(panel);
    m_workspace.setActivatesOnRequest(false);
    m_paster.paste(editor, writing(), recording());
    TestSupport::spin(100ms);
    EXPECT_TRUE(m_poster.posted().empty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_outcomes.isEmpty(); }));
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlV });

    m_workspace.setWindowGone(editor);
    m_paster.paste(editor, writing(), recording());
    EXPECT_EQ(m_poster.posted().size(), 2u);
    EXPECT_EQ(m_outcomes, (QList{ PasteOutcome::Pasted, PasteOutcome::Pasted }));
}

TEST_F(PasterTest, ATerminalGetsCtrlShiftV)
{
    m_workspace.setFrontmostApplication(
        RunningApplication{ QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), QString(), 0 });
    m_paster.paste(std::nullopt, writing(), recording());
    const FakeKeyEventPoster::Press ctrlShiftV{ keysymV, Qt::ControlModifier | Qt::ShiftModifier };
    EXPECT_EQ(m_poster.posted(), std::vector{ ctrlShiftV });
}

TEST_F(PasterTest, ALaterPasteReplacesOneStillWaitingAndAFailedKeystrokeIsReported)
{
    m_workspace.setActiveWindow(panel);
    m_workspace.setActivatesOnRequest(false);
    m_paster.paste(editor, writing(), recording());
    m_workspace.setActivatesOnRequest(true);
    m_poster.setFailing(true);
    m_paster.paste(editor, writing(), recording());
    EXPECT_EQ(m_writes, 2);
    EXPECT_EQ(m_outcomes, QList{ PasteOutcome::Superseded });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_outcomes.size() == 2; }));
    EXPECT_EQ(m_outcomes.back(), PasteOutcome::KeystrokeFailed);
    EXPECT_EQ(m_poster.posted().size(), 1u); // one attempt: the superseded paste sent nothing
    TestSupport::spin(400ms);
    EXPECT_EQ(m_outcomes.size(), 2);
}

TEST(SnippetWriteBack, ARichTextSnippetPastesItsRtfAndItsPlainText)
{
    FakePasteboard pasteboard;
    Snippet snippet;
    snippet.contentType = SnippetContentType::RichText;
    snippet.content = QStringLiteral("bold words");
    snippet.rtfData = QByteArray("{\\rtf1 {\\b bold} words}");
    ASSERT_TRUE(snippetWriteBack(snippet, pasteboard)());
    const QList<PasteboardItemData> items = pasteboard.items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front().data(PasteboardType::rtf), snippet.rtfData);
    EXPECT_EQ(items.front().string(PasteboardType::string), snippet.content);
    EXPECT_TRUE(items.front().hasType(PasteboardType::transient));

    ASSERT_TRUE(snippetPlainTextWriteBack(snippet, pasteboard)());
    EXPECT_FALSE(pasteboard.items().front().hasType(PasteboardType::rtf));
    EXPECT_EQ(pasteboard.items().front().string(PasteboardType::string), snippet.content);
}
