#include "MenuBarExtra/MenuBarExtra.h"

#include "Core/Logging.h"
#include "MenuBarExtra/MenuBarActions.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/SymbolIcon.h"

#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QSystemTrayIcon>

namespace {

const QString pauseIconName = QStringLiteral("media-playback-pause");
const QString resumeIconName = QStringLiteral("media-playback-start");

void setPauseItem(QAction* item, bool paused, const QString& pauseTitle, const QString& resumeTitle)
{
    item->setText(paused ? resumeTitle : pauseTitle);
    item->setIcon(themeIcon(paused ? resumeIconName : pauseIconName));
}

} // namespace

MenuBarExtra::MenuBarExtra(MenuBarActions& actions, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_menu(std::make_unique<QMenu>())
    , m_trayIcon(std::make_unique<QSystemTrayIcon>())
{
    makeStatusMenu();
    m_trayIcon->setContextMenu(m_menu.get());
    m_trayIcon->setToolTip(QStringLiteral("Quorvane"));
    // A tray shows the context menu on a right click only; a left click opens it as well.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            m_menu->popup(QCursor::pos());
        }
    });
    m_iconObservation = observe([this] { updateMenuBarIcon(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcApp) << "No system tray yet: the tray icon shows once one appears";
    }
    m_trayIcon->show();
}

MenuBarExtra::~MenuBarExtra()
{
    m_iconObservation.release();
    m_trayIcon->hide();
}

QString MenuBarExtra::iconName(bool pasteboardMonitorPaused, bool textExpansionPaused)
{
    if (pasteboardMonitorPaused) {
        return textExpansionPaused ? QStringLiteral("menuBarIconPaused") : QStringLiteral("menuBarIconSnippets");
    }
    return textExpansionPaused ? QStringLiteral("menuBarIconClipboard") : QStringLiteral("manuBarIconFull");
}

void MenuBarExtra::makeStatusMenu()
{
    addItem(tr("Open Main Window"), QStringLiteral("window-new"), &MenuBarExtra::openMainWindow);
    addItem(tr("Show Paste List"), QStringLiteral("edit-paste"), &MenuBarExtra::togglePasteList, Qt::Key_C);
    addItem(tr("Show Paste Stack"), QStringLiteral("edit-copy"), &MenuBarExtra::togglePasteStack, Qt::Key_V);
    addItem(tr("Show Recent Histories"), QStringLiteral("document-open-recent"), &MenuBarExtra::toggleRecentHistories,
        Qt::Key_Y);
    m_menu->addSeparator();
    m_clipboardItem = addItem(tr("Pause Clipboard"), pauseIconName, &MenuBarExtra::toggleClipboard);
    m_textExpansionItem = addItem(tr("Pause Text Expansion"), pauseIconName, &MenuBarExtra::toggleTextExpansion);
    m_menu->addSeparator();
    addItem(tr("Settings…"), QStringLiteral("preferences-system"), &MenuBarExtra::showSettings, Qt::Key_Comma);
    m_menu->addSeparator();
    addItem(tr("Quit Quorvane"), QStringLiteral("application-exit"), &MenuBarExtra::quitApp, Qt::Key_Q);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarExtra::retitlePauseItems);
}

QAction* MenuBarExtra::addItem(
    const QString& title, const QString& iconName, void (MenuBarExtra::*slot)(), std::optional<Qt::Key> key)
{
    QAction* item = m_menu->addAction(themeIcon(iconName), title);
    connect(item, &QAction::triggered, this, slot);
    if (key) {
        const QKeySequence sequence(Qt::CTRL | *key);
        item->setShortcut(sequence); // shown beside the title
        // Qt leaves the shortcut of an action that only a menu holds inactive; this one acts while the
        // menu is open, and closes it as choosing the item would.
        auto* shortcut = new QShortcut(sequence, m_menu.get());
        connect(shortcut, &QShortcut::activated, item, [this, item] {
            m_menu->close();
            item->trigger();
        });
    }
    return item;
}

void MenuBarExtra::updateMenuBarIcon()
{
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
