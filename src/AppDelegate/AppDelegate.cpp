#include "AppDelegate/AppDelegate.h"

#include "AppDelegate/URLSchemeHandler.h"
#include "AppDelegate/UpdateChecker.h"
#include "Core/Logging.h"
#include "Extensions/AppVersion.h"
#include "MainWindow/WindowController.h"
#include "PasteList/PasteListWindowController.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/SettingsWindowController.h"
#include "SharedValues/Shared.h"

#include <QApplication>

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_globalShortcuts(services.hotKeyGrabber)
    , m_windows(services, m_globalShortcuts)
    , m_recentHistoryPaster([&windows = m_windows] { return windows.database(); }, services.pasteboard,
          services.persistence, m_windows.paster())
    , m_shortcutTable(m_windows, m_recentHistoryPaster)
    , m_launch(services, m_windows, m_shortcutTable, m_globalShortcuts, *this)
    , m_applicationMenu(
          services.desktop, [this] { checkForUpdates(); }, [this] { showSettings(); })
{
    // A drop on the main window's list is recorded as a copy by the one clipboard monitor.
    m_windows.setDropCapture([this](const QMimeData& dropped) {
        return m_launch.isDatabaseOpen() && m_launch.monitor().captureDrop(dropped);
    });
    m_windows.setApplicationMenu(&m_applicationMenu);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::performLaunch(bool launchedAtLogin)
{
    m_launch.performLaunch(launchedAtLogin);
    if (updaterController().checksAtLaunch()) {
        updaterController().checkInBackground();
    }
}

UpdateChecker& AppDelegate::updaterController()
{
    return m_windows.updateChecker();
}

void AppDelegate::checkForUpdates()
{
    updaterController().checkForUpdates();
}

void AppDelegate::openMainWindow()
{
    m_windows.windowController().show();
}

void AppDelegate::togglePasteList()
{
    m_windows.togglePasteList();
}

void AppDelegate::togglePasteStack()
{
    m_windows.togglePasteStack();
}

void AppDelegate::toggleRecentHistories()
{
    m_windows.toggleRecentHistories();
}

void AppDelegate::showSettings()
{
    m_windows.settingsWindowController().show();
}

void AppDelegate::quit()
{
    QApplication::quit();
}

void AppDelegate::perform(ApplicationCommand command)
{
    switch (command) {
    case ApplicationCommand::ToggleMainWindow:
        m_windows.toggleMainWindow();
        break;
    case ApplicationCommand::TogglePasteList:
        m_windows.togglePasteList();
        break;
    case ApplicationCommand::TogglePasteStack:
        m_windows.togglePasteStack();
        break;
    case ApplicationCommand::ToggleRecentHistories:
        m_windows.toggleRecentHistories();
        break;
    case ApplicationCommand::ShowPasteList:
        m_windows.pasteListWindowController().showPanel();
        break;
    case ApplicationCommand::ShowPasteStack:
        m_windows.pasteStackWindowController().showPanel();
        break;
    case ApplicationCommand::ToggleClipboard:
        Shared<bool>(pasteboardMonitorPausedKey).toggle();
        break;
    case ApplicationCommand::ToggleTextExpansion:
        Shared<bool>(textExpansionPausedKey).toggle();
        break;
    }
}

void AppDelegate::reopen()
{
    m_windows.windowController().show();
}

void AppDelegate::openURLs(const QStringList& urls)
{
    URLSchemeHandler(*this).handleURL(urls);
}

void AppDelegate::showMainWindow()
{
    m_windows.windowController().show();
}

void AppDelegate::selectHistory(const QString& id)
{
    qCDebug(lcTrace, "Selecting history %s", qUtf8Printable(id));
    URLSchemeActions::selectHistory(id);
}
