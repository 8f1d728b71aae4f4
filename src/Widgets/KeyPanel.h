#pragma once

#include "Platform/Workspace/Workspace.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

// The paste list's panel: it floats above other windows and takes the keyboard focus (X11 has no panel that
// receives keys while another window stays active), so it remembers the window that was active when it was
// shown, the window a paste goes to (see FrontApplicationPaster). Main thread only.
class KeyPanel : public QWidget {
    Q_OBJECT

public:
    // The workspace must outlive the panel.
    explicit KeyPanel(Workspace& workspace, QWidget* parent = nullptr, Qt::WindowFlags extraFlags = {});

    // Remembers the active window, then shows the panel raised and active. Showing it while it is shown
    // and active keeps the window remembered before. Until the panel is active, it asks the window manager for
    // the focus again every quarter second, as long as it shows.
    void showAndActivate();

    // The window that was active before the panel was shown; none when no window was, or without a display.
    std::optional<WindowID> previousWindow() const { return m_previousWindow; }

signals:
    void shown();
    void hidden();
    // The panel became the active window, or stopped being it (another window was activated). While the panel
    // asks for the focus back after an alert of its own went, a loss is told only once the window manager has
    // answered: when the panel is not the active window then, or when the window manager gives the focus to it
    // without Qt hearing of it.
    void activated();
    void deactivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void askForFocus();
    void followOwnWindow(QWidget* window);
    void reclaimFocus(WindowID goneWindow);
    void reclaimStep(std::optional<WindowID> active);
    void stopReclaiming();

    Workspace& m_workspace;
    std::optional<WindowID> m_previousWindow;
    QTimer m_focusRequests;
    // A window of the panel's own (an alert over it) that has the focus; when it goes, the focus comes back.
    QPointer<QWidget> m_ownActiveWindow;
    // Asking for the focus back after an own window went (reclaimFocus), since m_reclaiming started.
    bool m_isReclaiming = false;
    QElapsedTimer m_reclaiming;
    WindowID m_goneWindow = 0;
};
