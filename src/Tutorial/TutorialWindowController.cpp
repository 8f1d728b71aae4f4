#include "Tutorial/TutorialWindowController.h"

#include "WindowController/PlaceholderWindow.h"

TutorialWindowController::TutorialWindowController(QObject* parent)
    : QObject(parent)
{
}

TutorialWindowController::~TutorialWindowController() = default;

void TutorialWindowController::showWindow()
{
    if (!m_window) {
        m_window = std::make_unique<PlaceholderWindow>(tr("Welcome to Quorvane"),
            tr("Quorvane keeps what you copy and gives it back when you need it."),
            Qt::Window | Qt::WindowStaysOnTopHint);
        m_window->resize(500, 420);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QWidget* TutorialWindowController::window() const
{
    return m_window.get();
}
