#pragma once

#include <QWidget>

// A floating panel that never takes the keyboard focus: the paste stack, its action panel, the recent
// histories and the hot-corner handle. It stays above other windows, has no taskbar entry and is shown
// without being activated, so the application the user is typing in stays active and receives the paste
// keystroke. Clicks and hovering still reach it, and its tooltips show although it is never the active window.
// Main thread only.
class NonActivatingPanel : public QWidget {
    Q_OBJECT

public:
    // The window flags of such a panel; `extra` adds Qt::FramelessWindowHint and the like.
    static Qt::WindowFlags panelFlags(Qt::WindowFlags extra = {});

    explicit NonActivatingPanel(QWidget* parent = nullptr, Qt::WindowFlags extraFlags = {});

signals:
    void shown();
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
