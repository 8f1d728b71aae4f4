/*
 * These tests cover the tray menu, which MenuBarExtra builds from a MenuBarActions implementation
 * and a GlobalShortcuts set, and whose pause items and icon follow two shared boolean flags. The
 * fixture records every call to the actions, registers shortcuts through a fake grabber, and
 * resets the user folders and the shared value store in SetUp. Tests find items by their exact
 * title, trigger them, and emit aboutToShow to make the menu refresh its titles as it would before
 * showing. Because the pause titles change with the flags, a test must reopen the menu before it
 * can look up a renamed item.
 */
#include "MenuBarExtra/MenuBarActions.h"
#include "MenuBarExtra/MenuBarExtra.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "QtPrinters.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

class RecordingMenuBarActions final : public MenuBarActions {
public:
    void openMainWindow() override { calls.append(QStringLiteral("openMainWindow")); }
    void togglePasteList() override { calls.append(QStringLiteral("togglePasteList")); }
    void togglePasteStack() override { calls.append(QStringLiteral("togglePasteStack")); }
    void toggleRecentHistories() override { calls.append(QStringLiteral("toggleRecentHistories")); }
    void showSettings() override { calls.append(QStringLiteral("showSettings")); }
    void quit() override { calls.append(QStringLiteral("quit")); }
    QStringList calls;
};

class MenuBarExtraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    // The lookup matches the visible title exactly. When no item matches, it fails the test
    // without stopping it and returns null.
    QAction* item(const QString& title) const
    {
        for (QAction* action : extra.menu()->actions()) {
            if (action->text() == title) {
                return action;
            }
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }

    // Separators are listed as "-", so a comparison checks the grouping of the items as well as
    // their titles.
    QStringList titles() const
    {
        QStringList result;
        for (const QAction* action : extra.menu()->actions()) {
            result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return result;
    }

    // Emitting aboutToShow runs what the menu does just before it shows, without popping it up on
    // screen.
    void openMenu() const { emit extra.menu()->aboutToShow(); }

    // These flags use the same keys MenuBarExtra reads, so setting them here is what the extra
    // sees.
    const Shared<bool> clipboardPaused{ pasteboardMonitorPausedKey };
    const Shared<bool> textExpansionPaused{ textExpansionPausedKey };
    RecordingMenuBarActions actions;
    FakeHotKeyGrabber grabber;
    // Members are constructed in declaration order. That is why the grabber comes before the
    // shortcuts that use it, and the actions and shortcuts come before the extra that takes both.
    GlobalShortcuts shortcuts{ grabber };
    MenuBarExtra extra{ actions, shortcuts };
};

TEST_F(MenuBarExtraTest, ListsTheItemsInOrder)
{
    const QStringList expected{ "Open Main Window", "Show Paste List", "Show Paste Stack", "Show Recent Histories", "-",
        "Pause Clipboard", "Pause Text Expansion", "-", "Settings…", "-", "Quit Quorvane" };
    EXPECT_EQ(titles(), expected);
    // The tray icon's context menu is this very same menu object.
    EXPECT_EQ(extra.trayIcon()->contextMenu(), extra.menu());
}

TEST_F(MenuBarExtraTest, ItemsShowTheGlobalShortcutRecordedForThemAndNoKeysOfTheirOwn)
{
    // For each non-separator item this collects its shortcut in portable text. That gives eight
    // entries, since three of the eleven entries are separators.
    const auto shownShortcuts = [this] {
        QStringList shown;
        for (const QAction* action : extra.menu()->actions()) {
            if (!action->isSeparator()) {
                shown.append(action->shortcut().toString(QKeySequence::PortableText));
            }
        }
        return shown;
    };
    // QStringList(8) means eight empty strings, so no item carries a shortcut at the start.
    EXPECT_EQ(shownShortcuts(), QStringList(8));

    ASSERT_TRUE(shortcuts.setShortcut(QStringLiteral("showPasteList"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P)));
    ASSERT_TRUE(shortcuts.setShortcut(QStringLiteral("showRecentHistories"), QKeySequence(Qt::META | Qt::Key_R)));
    // Only the items for the two recorded ids show a shortcut: the second item, Show Paste List,
    // and the fourth, Show Recent Histories.
    EXPECT_EQ(shownShortcuts(), (QStringList{ "", "Ctrl+Alt+P", "", "Meta+R", "", "", "", "" }));
    // Recording an empty sequence clears the shortcut, and the item stops showing it.
    ASSERT_TRUE(shortcuts.setShortcut(QStringLiteral("showPasteList"), QKeySequence()));
    EXPECT_EQ(shownShortcuts(), (QStringList{ "", "", "", "Meta+R", "", "", "", "" }));

    // Copy and paste keys in the open menu are nobody's.
    extra.menu()->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowActive(extra.menu()));
    for (const Qt::Key key : { Qt::Key_C, Qt::Key_V, Qt::Key_Y, Qt::Key_Comma, Qt::Key_Q }) {
        QTest::keyClick(extra.menu(), key, Qt::ControlModifier);
    }
    EXPECT_TRUE(actions.calls.isEmpty());
    extra.menu()->close();
}

TEST_F(MenuBarExtraTest, IconAndPauseTitlesFollowTheTwoFlags)
{
    // There is one case for each of the four combinations of the two flags.
    struct Case {
        bool clipboard;
        bool textExpansion;
        const char* icon;
        const char* clipboardTitle;
        const char* textExpansionTitle;
    };
    const Case cases[] = {
        { false, false, "manuBarIconFull", "Pause Clipboard", "Pause Text Expansion" },
        { false, true, "menuBarIconClipboard", "Pause Clipboard", "Resume Text Expansion" },
        { true, false, "menuBarIconSnippets", "Resume Clipboard", "Pause Text Expansion" },
        { true, true, "menuBarIconPaused", "Resume Clipboard", "Resume Text Expansion" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        clipboardPaused.set(c.clipboard);
        textExpansionPaused.set(c.textExpansion);
        // The icon name follows the flags as soon as they are set. The static iconName gives the
        // same name for the same pair, and the icon must render at 22 pixels.
        EXPECT_EQ(extra.currentIconName(), QString::fromUtf8(c.icon)); // at once, before any menu opens
        EXPECT_EQ(MenuBarExtra::iconName(c.clipboard, c.textExpansion), QString::fromUtf8(c.icon));
        EXPECT_FALSE(extra.trayIcon()->icon().pixmap(22, 22).isNull());

        openMenu();
        const QStringList shown = titles();
        // Titles are only checked after aboutToShow. Indexes 5 and 6 are the two pause items in
        // the order the first test lists.
        EXPECT_EQ(shown.at(5), QString::fromUtf8(c.clipboardTitle));
        EXPECT_EQ(shown.at(6), QString::fromUtf8(c.textExpansionTitle));
    }
}

TEST_F(MenuBarExtraTest, PauseItemsFlipTheSharedFlags)
{
    // Pausing the clipboard changes only its own flag. With the clipboard paused and text
    // expansion running, the icon is the snippets one.
    item(QStringLiteral("Pause Clipboard"))->trigger();
    EXPECT_TRUE(clipboardPaused.get());
    EXPECT_FALSE(textExpansionPaused.get());
    EXPECT_EQ(extra.currentIconName(), QStringLiteral("menuBarIconSnippets"));

    // The menu is reopened so the title becomes "Resume Clipboard" before the item is looked up by
    // that title.
    openMenu();
    item(QStringLiteral("Resume Clipboard"))->trigger();
    EXPECT_FALSE(clipboardPaused.get());

    // No reopening is needed here, because this title did not change when the clipboard was
    // resumed.
    item(QStringLiteral("Pause Text Expansion"))->trigger();
    EXPECT_TRUE(textExpansionPaused.get());
    EXPECT_EQ(extra.currentIconName(), QStringLiteral("menuBarIconClipboard"));
    // Neither pause item calls the application; they only change the shared flags.
    EXPECT_TRUE(actions.calls.isEmpty());
}

TEST_F(MenuBarExtraTest, OtherItemsCallTheApplication)
{
    // The items are triggered in menu order, so the calls recorded must match the expected list
    // one for one.
    for (const char* title : { "Open Main Window", "Show Paste List", "Show Paste Stack", "Show Recent Histories",
             "Settings…", "Quit Quorvane" }) {
        item(QString::fromUtf8(title))->trigger();
    }
    const QStringList expected{ "openMainWindow", "togglePasteList", "togglePasteStack", "toggleRecentHistories",
        "showSettings", "quit" };
    EXPECT_EQ(actions.calls, expected);
}

TEST_F(MenuBarExtraTest, EveryMenuItemHasAnIcon)
{
    // Icons are checked after aboutToShow, so this covers the items as they look when the menu is
    // shown.
    openMenu();
    for (const QAction* action : extra.menu()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
        }
    }
}

} // namespace
