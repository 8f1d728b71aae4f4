/*
 * Builds the tray icon and its menu, and keeps both in step with two shared pause flags. The
 * constructor fills the menu through addItem, which also records each item that a global shortcut
 * reaches, so that showShortcut can relabel it whenever GlobalShortcuts reports a change. An
 * observation recomputes the tray image from both flags through iconName, while the two pause
 * items are retitled only when the menu is about to show. Items that ask for something outside the
 * menu forward to MenuBarActions; the two pause items toggle the shared flags themselves.
 */
#include "MenuBarExtra/MenuBarExtra.h"

#include "Core/Logging.h"
#include "MenuBarExtra/MenuBarActions.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/MenuPopup.h"
#include "Widgets/SymbolIcon.h"

#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

const QString pauseIconName = QStringLiteral("media-playback-pause");
const QString resumeIconName = QStringLiteral("media-playback-start");

// The item offers what choosing it would do next: while paused it reads as the resume title with
// the play icon, otherwise as the pause title with the pause icon.
void setPauseItem(QAction* item, bool paused, const QString& pauseTitle, const QString& resumeTitle)
{
    item->setText(paused ? resumeTitle : pauseTitle);
    item->setIcon(themeIcon(paused ? resumeIconName : pauseIconName));
}

} // namespace

MenuBarExtra::MenuBarExtra(MenuBarActions& actions, GlobalShortcuts& shortcuts, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_shortcuts(shortcuts)
    , m_menu(std::make_unique<QMenu>())
    , m_trayIcon(std::make_unique<QSystemTrayIcon>())
{
    makeStatusMenu();
    m_trayIcon->setContextMenu(m_menu.get());
    m_trayIcon->setToolTip(QStringLiteral("Quorvane"));
    // A tray shows the context menu on a right click only; a left click opens it as well.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only the plain click (Trigger) is handled here; the context click is left to the tray,
        // which shows the context menu itself, so the menu does not open twice.
        if (reason == QSystemTrayIcon::Trigger) {
            popUpMenu(*m_menu, QCursor::pos());
        }
    });
    // The token holds the observation for as long as this object keeps it, so a change to either
    // pause flag refreshes the image.
    m_iconObservation = observe([this] { updateMenuBarIcon(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcApp) << "No system tray yet: the tray icon shows once one appears";
    }
    // Shown even when no tray exists yet, so that a tray appearing later picks the icon up.
    m_trayIcon->show();
}

MenuBarExtra::~MenuBarExtra()
{
    // The observation ends before the tray icon it updates is hidden and destroyed.
    m_iconObservation.release();
    m_trayIcon->hide();
}

// Qt takes a message for an icon no tray holds and drops it without a word, so the tray is asked for first.
bool MenuBarExtra::showMessage(const QString& title, const QString& text)
{
    if (!m_trayIcon->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) {
        return false;
    }
    m_trayIcon->showMessage(title, text, QSystemTrayIcon::Warning);
    return true;
}

QString MenuBarExtra::iconName(bool pasteboardMonitorPaused, bool textExpansionPaused)
{
    // The name follows what still runs: with only the clipboard paused (true, false) it is the
    // snippets image, and with only text expansion paused (false, true) it is the clipboard image.
    if (pasteboardMonitorPaused) {
        return textExpansionPaused ? QStringLiteral("menuBarIconPaused") : QStringLiteral("menuBarIconSnippets");
    }
    return textExpansionPaused ? QStringLiteral("menuBarIconClipboard") : QStringLiteral("manuBarIconFull");
}

void MenuBarExtra::makeStatusMenu()
{
    addItem(tr("Open Main Window"), QStringLiteral("window-new"), &MenuBarExtra::openMainWindow,
        ShortcutName::ShowMainWindow);
    addItem(tr("Show Paste List"), QStringLiteral("edit-paste"), &MenuBarExtra::togglePasteList,
        ShortcutName::ShowPasteList);
    addItem(tr("Show Paste Stack"), QStringLiteral("edit-copy"), &MenuBarExtra::togglePasteStack,
        ShortcutName::ShowPasteStack);
    addItem(tr("Show Recent Histories"), QStringLiteral("document-open-recent"), &MenuBarExtra::toggleRecentHistories,
        ShortcutName::ShowRecentHistories);
    m_menu->addSeparator();
    // Both pause items are kept for retitlePauseItems; they start with the pause wording, which is
    // corrected each time the menu opens.
    m_clipboardItem = addItem(tr("Pause Clipboard"), pauseIconName, &MenuBarExtra::toggleClipboard);
    m_textExpansionItem = addItem(tr("Pause Text Expansion"), pauseIconName, &MenuBarExtra::toggleTextExpansion);
    m_menu->addSeparator();
    addItem(tr("Settings…"), QStringLiteral("preferences-system"), &MenuBarExtra::showSettings);
    m_menu->addSeparator();
    addItem(tr("Quit Quorvane"), QStringLiteral("application-exit"), &MenuBarExtra::quitApp);
    // Retitling on aboutToShow rather than on each flag change is enough, since the titles are
    // only seen while the menu is open.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarExtra::retitlePauseItems);
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, &MenuBarExtra::showShortcut);
}

QAction* MenuBarExtra::addItem(
    const QString& title, const QString& iconName, void (MenuBarExtra::*slot)(), std::optional<ShortcutName> shortcut)
{
    QAction* item = m_menu->addAction(themeIcon(iconName), title);
    connect(item, &QAction::triggered, this, slot);
    // The item is keyed by the shortcut's raw name; emplace keeps the first item if a name is
    // added twice. showShortcut sets the current combination now, and later changes arrive through
    // shortcutChanged.
    if (shortcut) {
        m_shortcutItems.emplace(rawValue(*shortcut), item);
        showShortcut(rawValue(*shortcut));
    }
    return item;
}

// Qt leaves the shortcut of an action that only a menu holds inactive: it is only shown beside the title.
// The combination itself is the global shortcut's, which acts everywhere.
void MenuBarExtra::showShortcut(const QString& name)
{
    // Names with no menu item are ignored.
    if (const auto item = m_shortcutItems.find(name); item != m_shortcutItems.end()) {
        item->second->setShortcut(m_shortcuts.shortcut(name));
    }
}

void MenuBarExtra::updateMenuBarIcon()
{
    // Stored so that currentIconName reports the image shown; the image is loaded from the
    // resources under that name.
    m_currentIconName
        = iconName(Shared<bool>(pasteboardMonitorPausedKey).get(), Shared<bool>(textExpansionPausedKey).get());
    m_trayIcon->setIcon(QIcon(QStringLiteral(":/icons/tray/%1.svg").arg(m_currentIconName)));
}

void MenuBarExtra::retitlePauseItems()
{
    setPauseItem(
        m_clipboardItem, Shared<bool>(pasteboardMonitorPausedKey).get(), tr("Pause Clipboard"), tr("Resume Clipboard"));
    setPauseItem(m_textExpansionItem, Shared<bool>(textExpansionPausedKey).get(), tr("Pause Text Expansion"),
        tr("Resume Text Expansion"));
}

// These forwarders exist because addItem connects to a member of this class, not one of
// MenuBarActions.
void MenuBarExtra::openMainWindow()
{
    m_actions.openMainWindow();
}

void MenuBarExtra::togglePasteList()
{
    m_actions.togglePasteList();
}

void MenuBarExtra::togglePasteStack()
{
    m_actions.togglePasteStack();
}

void MenuBarExtra::toggleRecentHistories()
{
    m_actions.toggleRecentHistories();
}

// Flipping the flag is enough: the observation updates the icon, and the item's title is corrected
// the next time the menu opens.
void MenuBarExtra::toggleClipboard()
{
    Shared<bool>(pasteboardMonitorPausedKey).toggle();
}

void MenuBarExtra::toggleTextExpansion()
{
    Shared<bool>(textExpansionPausedKey).toggle();
}

void MenuBarExtra::showSettings()
{
    m_actions.showSettings();
}

void MenuBarExtra::quitApp()
{
    m_actions.quit();
}
