#include "MenuBarExtra/MenuBarExtra.h"

#include "MenuBarExtra/MenuBarActions.h"
#include "Platform/Logging.h"
#include "Platform/ObservationLoop.h"
#include "Platform/Shared.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

const QString pauseIconName = QStringLiteral("media-playback-pause");
const QString resumeIconName = QStringLiteral("media-playback-start");

// A freedesktop theme icon, or the bundled drawing of the same name when the theme has none.
QIcon themeIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/menu/%1.svg").arg(name)));
}

void setPauseItem(QAction* item, bool paused, const QString& pauseTitle, const QString& resumeTitle)
{
    item->setText(paused ? resumeTitle : pauseTitle);
    item->setIcon(themeIcon(paused ? resumeIconName : pauseIconName));
}

} // namespace

MenuBarExtra::MenuBarExtra(MenuBarActions& actions, QObject* parent)
    : QObject(parent)
    , actions_(actions)
    , menu_(std::make_unique<QMenu>())
    , trayIcon_(std::make_unique<QSystemTrayIcon>())
{
    makeStatusMenu();
    trayIcon_->setContextMenu(menu_.get());
    trayIcon_->setToolTip(QStringLiteral("Quorvane"));
    // A tray shows the context menu on a right click only; a left click opens it as well.
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            menu_->popup(QCursor::pos());
        }
    });
    iconObservation_ = observe([this] { updateMenuBarIcon(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcApp) << "No system tray yet: the tray icon shows once one appears";
    }
    trayIcon_->show();
}

MenuBarExtra::~MenuBarExtra()
{
    iconObservation_.release();
    trayIcon_->hide();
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
    addItem(tr("Show Paste List"), QStringLiteral("edit-paste"), &MenuBarExtra::togglePasteList);
    addItem(tr("Show Paste Stack"), QStringLiteral("edit-copy"), &MenuBarExtra::togglePasteStack);
    addItem(tr("Show Recent Histories"), QStringLiteral("document-open-recent"), &MenuBarExtra::toggleRecentHistories);
    menu_->addSeparator();
    clipboardItem_ = addItem(tr("Pause Clipboard"), pauseIconName, &MenuBarExtra::toggleClipboard);
    textExpansionItem_ = addItem(tr("Pause Text Expansion"), pauseIconName, &MenuBarExtra::toggleTextExpansion);
    menu_->addSeparator();
    addItem(tr("Settings…"), QStringLiteral("preferences-system"), &MenuBarExtra::showSettings);
    menu_->addSeparator();
    addItem(tr("Quit Quorvane"), QStringLiteral("application-exit"), &MenuBarExtra::quitApp);
    connect(menu_.get(), &QMenu::aboutToShow, this, &MenuBarExtra::retitlePauseItems);
}

QAction* MenuBarExtra::addItem(const QString& title, const QString& iconName, void (MenuBarExtra::*slot)())
{
    QAction* item = menu_->addAction(themeIcon(iconName), title);
    connect(item, &QAction::triggered, this, slot);
    return item;
}

void MenuBarExtra::updateMenuBarIcon()
{
    currentIconName_
        = iconName(Shared<bool>(pasteboardMonitorPausedKey).get(), Shared<bool>(textExpansionPausedKey).get());
    trayIcon_->setIcon(QIcon(QStringLiteral(":/icons/tray/%1.svg").arg(currentIconName_)));
}

void MenuBarExtra::retitlePauseItems()
{
    setPauseItem(
        clipboardItem_, Shared<bool>(pasteboardMonitorPausedKey).get(), tr("Pause Clipboard"), tr("Resume Clipboard"));
    setPauseItem(textExpansionItem_, Shared<bool>(textExpansionPausedKey).get(), tr("Pause Text Expansion"),
        tr("Resume Text Expansion"));
}

void MenuBarExtra::openMainWindow()
{
    actions_.openMainWindow();
}

void MenuBarExtra::togglePasteList()
{
    actions_.togglePasteList();
}

void MenuBarExtra::togglePasteStack()
{
    actions_.togglePasteStack();
}

void MenuBarExtra::toggleRecentHistories()
{
    actions_.toggleRecentHistories();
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
    actions_.showSettings();
}

void MenuBarExtra::quitApp()
{
    actions_.quit();
}
