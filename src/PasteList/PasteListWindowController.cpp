#include "PasteList/PasteListWindowController.h"

#include "Settings/InMemoryKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "WindowController/PlaceholderWindow.h"
#include "WindowController/VisibilityFlag.h"

#include <QEvent>

PasteListWindowController::PasteListWindowController(QObject* parent)
    : QObject(parent)
{
}

PasteListWindowController::~PasteListWindowController()
{
    m_visibilityObservation.release();
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

bool PasteListWindowController::isVisible() const
{
    return Shared<bool>(isPasteListVisibleKey).get();
}

void PasteListWindowController::showPanel()
{
    if (!m_window) {
        loadWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PasteListWindowController::hidePanel()
{
    if (m_window) {
        m_window->close();
    }
}

void PasteListWindowController::toggle()
{
    if (!m_window) {
        showPanel();
    } else {
        Shared<bool>(isPasteListVisibleKey).toggle();
    }
}

QWidget* PasteListWindowController::window() const
{
    return m_window.get();
}

void PasteListWindowController::loadWindow()
{
    m_window = std::make_unique<PlaceholderWindow>(
        tr("Paste List"), tr("Your latest copies and snippets appear here."), Qt::Tool | Qt::WindowStaysOnTopHint);
    m_window->resize(400, 480);
    m_window->installEventFilter(this);
    // Only changes made after the panel exists move it; the value it starts with is not a request.
    m_visibilityObservation = observe([this, firstRun = true]() mutable {
        const bool visible = isVisible();
        if (std::exchange(firstRun, false)) {
            return;
        }
        if (visible && !m_window->isVisible()) {
            showPanel();
        } else if (!visible && m_window->isVisible()) {
            hidePanel();
        }
    });
}

// The panel hides when another window becomes active, as a menu would.
bool PasteListWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get()) {
        switch (event->type()) {
        case QEvent::Show:
            updateVisibilityFlag(isPasteListVisibleKey, true);
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            updateVisibilityFlag(isPasteListVisibleKey, false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
