#include "RecentHistories/RecentHistoriesWindowController.h"

#include "WindowController/PlaceholderWindow.h"

#include <QEvent>

RecentHistoriesWindowController::RecentHistoriesWindowController(QObject* parent)
    : QObject(parent)
{
}

RecentHistoriesWindowController::~RecentHistoriesWindowController()
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void RecentHistoriesWindowController::showPanel()
{
    if (!m_window) {
        m_window
            = std::make_unique<PlaceholderWindow>(tr("Recent Histories"), tr("Your most recent copies appear here."),
                Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
        m_window->resize(320, 480);
        m_window->installEventFilter(this);
    }
    m_isVisible = true;
    m_window->show();
    m_window->raise();
}

void RecentHistoriesWindowController::hidePanel()
{
    if (m_window) {
        m_window->close();
    }
    m_isVisible = false;
}

void RecentHistoriesWindowController::toggle()
{
    if (isWindowLoaded() && m_isVisible) {
        hidePanel();
    } else {
        showPanel();
    }
}

QWidget* RecentHistoriesWindowController::window() const
{
    return m_window.get();
}

bool RecentHistoriesWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Hide) {
        m_isVisible = false;
    }
    return QObject::eventFilter(watched, event);
}
