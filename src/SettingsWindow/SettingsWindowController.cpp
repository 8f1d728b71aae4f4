#include "SettingsWindow/SettingsWindowController.h"

#include "Settings/SettingsKeys.h"
#include "SettingsWindow/Panes/AboutSettings.h"
#include "SettingsWindow/Panes/BehaviorsSettings.h"
#include "SettingsWindow/Panes/GeneralSettings.h"
#include "SettingsWindow/Panes/IgnoreSettings.h"
#include "SettingsWindow/Panes/ShortcutSettings.h"
#include "SettingsWindow/SettingsWindow.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"

#include <QAction>

SettingsWindowController::SettingsWindowController(SettingsWindowServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

SettingsWindowController::~SettingsWindowController()
{
    m_paneObservation.release();
}

void SettingsWindowController::show()
{
    if (!m_window) {
        loadWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SettingsWindowController::selectPane(int index)
{
    const auto& panes = allCases<SettingPane>();
    if (index >= 0 && index < int(panes.size())) {
        Shared<SettingPane>(selectedSettingPaneKey).set(panes[std::size_t(index)]);
    }
}

QWidget* SettingsWindowController::window() const
{
    return m_window.get();
}

QWidget* SettingsWindowController::pane() const
{
    return m_window ? m_window->pane() : nullptr;
}

void SettingsWindowController::loadWindow()
{
    m_window = std::make_unique<SettingsWindow>();
    connect(m_window.get(), &SettingsWindow::paneChosen, this,
        [](SettingPane pane) { Shared<SettingPane>(selectedSettingPaneKey).set(pane); });
    // The go-to commands: Ctrl+1 to Ctrl+5 choose the panes in sidebar order.
    for (int index = 0; index < int(allCases<SettingPane>().size()); ++index) {
        auto* goTo = new QAction(m_window.get());
        goTo->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + index)));
        connect(goTo, &QAction::triggered, this, [this, index] { selectPane(index); });
        m_window->addAction(goTo);
    }
    m_paneObservation = observe([this] { showSelectedPane(); });
}

void SettingsWindowController::showSelectedPane()
{
    const SettingPane pane = Shared<SettingPane>(selectedSettingPaneKey).get();
    m_window->setWindowTitle(title(pane));
    if (m_shownPane == pane) {
        return;
    }
    m_shownPane = pane;
    m_window->showPane(pane, makePane(pane));
}

QWidget* SettingsWindowController::makePane(SettingPane pane)
{
    switch (pane) {
    case SettingPane::General:
        return new GeneralSettings(m_services.permissionHelper, m_services.isLaunchAtLoginEnabled,
            m_services.setLaunchAtLoginEnabled, m_services.launchAtLoginFolder);
    case SettingPane::Behaviors:
        return new BehaviorsSettings(m_services.installedRecognitionLanguages);
    case SettingPane::Shortcuts:
        return new ShortcutSettings(m_services.shortcuts);
    case SettingPane::IgnoreApps:
        return new IgnoreSettings(m_services.workspace);
    case SettingPane::About:
        break;
    }
    return new AboutSettings(m_services.updater);
}
