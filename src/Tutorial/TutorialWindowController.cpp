#include "Tutorial/TutorialWindowController.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Tutorial/TutorialView.h"
#include "Widgets/ScreenFit.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

TutorialWindowController::TutorialWindowController(GlobalShortcuts& shortcuts, PermissionHelper& permissionHelper,
    std::function<void()> showMainWindow, QObject* parent)
    : QObject(parent)
    , m_shortcuts(shortcuts)
    , m_permissionHelper(permissionHelper)
    , m_showMainWindow(std::move(showMainWindow))
{
}

TutorialWindowController::~TutorialWindowController() = default;

void TutorialWindowController::showWindow()
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        m_window->setWindowTitle(tr("Welcome to Quorvane"));
        m_view = new TutorialView(
            m_shortcuts, m_permissionHelper, [this] { start(); }, m_window.get());
        auto* layout = new QVBoxLayout(m_window.get());
        layout->addWidget(m_view);
        m_window->resize(500, 420);
        ScreenFit::keepOnScreen(*m_window);
        // Return starts, as the page's default action, until the user moves elsewhere.
        m_view->startButton()->setFocus();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void TutorialWindowController::start()
{
    Shared<bool>(isFirstLaunchKey).set(false);
    if (m_window) {
        m_window->close();
    }
    if (m_showMainWindow) {
        m_showMainWindow();
    }
}

QWidget* TutorialWindowController::window() const
{
    return m_window.get();
}
