// The floating panels and pasting on a real X server with a window manager, next to another program's
// window (zenity's entry dialog) that the user is typing in.
#include "Actions/ActionAlert.h"
#include "Actions/FrontApplicationPaster.h"
#include "Extensions/PasteboardType.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/X11HotKeyGrabber.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Keyboard/X11AccessibilityProbe.h"
#include "Platform/Keyboard/X11KeyEventPoster.h"
#include "Platform/Pasteboard/X11Pasteboard.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Widgets/KeyPanel.h"
#include "Widgets/NonActivatingPanel.h"
#include "Widgets/NoticeWindow.h"
#include "Widgets/PreviewPopover.h"

#include "PhysicalKeyboard.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

constexpr quint32 XK_Return = 0xff0d;

class PanelsX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_entry.start(
            QStringLiteral("zenity"), { QStringLiteral("--entry"), QStringLiteral("--title=QuorvaneTarget") });
        ASSERT_TRUE(m_entry.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return activeTitle() == "QuorvaneTarget"; }, 15s)) << "zenity never got the focus";
        m_zenity = *m_workspace.activeWindow();
    }

    void TearDown() override
    {
        if (m_entry.state() != QProcess::NotRunning) {
            m_entry.kill();
            m_entry.waitForFinished();
        }
    }

    static QByteArray activeTitle()
    {
        QProcess query;
        query.start(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") });
        query.waitForFinished();
        return query.readAllStandardOutput().trimmed();
    }

    static void click(const QPoint& globalPosition)
    {
        QProcess::execute(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QString::number(globalPosition.x()), QString::number(globalPosition.y()),
                QStringLiteral("click"), QStringLiteral("1") });
    }

    QProcess m_entry;
    X11Workspace m_workspace;
    WindowID m_zenity = 0;
};

} // namespace

TEST_F(PanelsX11Test, ANonActivatingPanelShownAndClickedLeavesTheOtherProgramActive)
{
    NonActivatingPanel panel;
    panel.setWindowTitle(QStringLiteral("QuorvanePanel"));
    new QLabel(QStringLiteral("Paste Stack"), &panel);
    panel.resize(240, 160);
    panel.move(700, 100);
    panel.show();
    ASSERT_TRUE(waitUntil([&] { return panel.isVisible() && panel.windowHandle()->isExposed(); }));
    TestSupport::spin(500ms);
    EXPECT_EQ(m_workspace.activeWindow(), m_zenity);

    click(panel.mapToGlobal(panel.rect().center()));
    TestSupport::spin(500ms);
    EXPECT_EQ(m_workspace.activeWindow(), m_zenity);
    EXPECT_EQ(activeTitle(), "QuorvaneTarget");
}

// A notice (copies are not being kept) must not take the keyboard from the program the user types in: while
// that program is in front, what it copies is recorded; behind one of ours, it would not be.
TEST_F(PanelsX11Test, ANoticeWindowShownAndClosedLeavesTheOtherProgramActive)
{
    NoticeWindow notice;
    notice.present(QStringLiteral("Copies Are Not Being Kept"), QStringLiteral("The disk is full."));
    ASSERT_TRUE(waitUntil([&] { return notice.isVisible() && notice.windowHandle()->isExposed(); }));
    TestSupport::spin(500ms);
    EXPECT_EQ(m_workspace.activeWindow(), m_zenity);
    EXPECT_FALSE(QApplication::activeModalWidget());

    // Shown again while it shows, and then closed with its button.
    notice.present(QStringLiteral("Copies Are Not Being Kept"), QStringLiteral("Still full."));
    TestSupport::spin(300ms);
    EXPECT_EQ(m_workspace.activeWindow(), m_zenity);
    auto* ok = notice.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    click(ok->mapToGlobal(ok->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return !notice.isVisible(); }));
    TestSupport::spin(300ms);
    EXPECT_EQ(m_workspace.activeWindow(), m_zenity);
    EXPECT_EQ(activeTitle(), "QuorvaneTarget");
}

// An action's alert comes when its read ends; the user may have gone back to another program meanwhile. It shows at
// once, in front, over the window that asked, not when the user next comes back to that window.
TEST_F(PanelsX11Test, AnAlertShowsAtOnceInFrontOverTheWindowThatAsked)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("QuorvaneMain"));
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    ASSERT_TRUE(QProcess::execute(QStringLiteral("xdotool"),
                    { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_zenity) })
        == 0);
    ASSERT_TRUE(waitUntil([&] { return m_workspace.isActiveWindow(m_zenity); }));
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.isValid());
    keyboard.type(QStringLiteral("typing"));
    TestSupport::spin(300ms);

    showActionAlert(&window, QStringLiteral("Failed to Open"), QStringLiteral("ftp links are not opened."));
    auto* alert = window.findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(waitUntil(
        [&] {
            return alert->windowHandle()->isExposed()
                && m_workspace.isActiveWindow(static_cast<WindowID>(alert->winId()));
        },
        2s))
        << "active: " << activeTitle().toStdString();
    delete alert;
}

TEST_F(PanelsX11Test, TheKeyPanelTakesTheFocusAndThePasteGoesBackToTheWindowItCameFrom)
{
    KeyPanel panel(m_workspace);
    panel.setWindowTitle(QStringLiteral("QuorvaneKeyPanel"));
    auto* search = new QLineEdit(&panel);
    (new QVBoxLayout(&panel))->addWidget(search);
    panel.resize(300, 120);
    panel.showAndActivate();
    EXPECT_EQ(panel.previousWindow(), m_zenity);
    ASSERT_TRUE(waitUntil([&] { return m_workspace.isActiveWindow(static_cast<WindowID>(panel.winId())); }, 10s));

    X11Pasteboard pasteboard;
    X11KeyEventPoster poster;
    KeyboardSimulator keyboard(poster, m_workspace);
    X11HotKeyGrabber grabber;
    AppHotKeys hotKeys(grabber);
    X11AccessibilityProbe probe;
    PermissionHelper permission(probe);
    ASSERT_TRUE(permission.isAccesibilityEnabled());
    FrontApplicationPaster paster(m_workspace, keyboard, hotKeys, pasteboard, permission,
        [](AccessibilitySource) { FAIL() << "keyboard access is there"; });

    std::optional<PasteOutcome> outcome;
    panel.hide();
    paster.paste(
        AccessibilitySource::PasteList, panel.previousWindow(),
        [&] {
            PasteboardItemData item;
            item.setString(PasteboardType::string, QStringLiteral("pasted from the list"));
            item.setString(PasteboardType::transient, QString());
            return pasteboard.writeItems({ item });
        },
        [&](PasteOutcome result) { outcome = result; });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, PasteOutcome::Pasted);
    EXPECT_TRUE(m_workspace.isActiveWindow(m_zenity));

    // The entry got the text; Return makes zenity print it. The event loop keeps serving the clipboard.
    TestSupport::spin(300ms);
    ASSERT_TRUE(poster.postKeyPress(XK_Return, Qt::NoModifier));
    ASSERT_TRUE(waitUntil([&] { return m_entry.state() == QProcess::NotRunning; }, 10s));
    EXPECT_EQ(m_entry.readAllStandardOutput().trimmed(), "pasted from the list");
}

TEST_F(PanelsX11Test, APreviewBesideTheKeyPanelLeavesItTheFocusAndEscapeClosesIt)
{
    // No other program here: a dialog that asks for the focus again late, as GTK may once it has drawn, would
    // take it from the panel whatever the preview does.
    m_entry.kill();
    m_entry.waitForFinished();
    TestSupport::spin(300ms); // the window manager lets go of its window
    KeyPanel panel(m_workspace);
    panel.setWindowTitle(QStringLiteral("QuorvaneKeyPanel"));
    auto* search = new QLineEdit(&panel);
    (new QVBoxLayout(&panel))->addWidget(search);
    panel.resize(300, 120);
    panel.move(100, 100);
    panel.showAndActivate();
    const auto panelWindow = static_cast<WindowID>(panel.winId());
    ASSERT_TRUE(waitUntil([&] { return m_workspace.isActiveWindow(panelWindow) && search->hasFocus(); }, 10s));

    PreviewPopover popover(&panel);
    popover.setContentWidget(new QLabel(QStringLiteral("preview")));
    popover.setContentSize(QSize(200, 100));
    popover.showRelativeTo(QRect(panel.mapToGlobal(QPoint(0, 0)), QSize(300, 20)));
    ASSERT_TRUE(waitUntil([&] { return popover.windowHandle() && popover.windowHandle()->isExposed(); }));
    TestSupport::spin(300ms);
    EXPECT_TRUE(m_workspace.isActiveWindow(panelWindow));
    EXPECT_TRUE(search->hasFocus());

    X11KeyEventPoster poster;
    constexpr quint32 XK_Escape = 0xff1b;
    ASSERT_TRUE(poster.postKeyPress(XK_Escape, Qt::NoModifier));
    ASSERT_TRUE(waitUntil([&] { return !popover.isShown(); }));
    EXPECT_TRUE(panel.isVisible());
}
