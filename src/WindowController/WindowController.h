#pragma once

#include <QObject>

#include <memory>

class PlaceholderWindow;
class QWidget;

// The main window's controller. The application keeps one for the whole process; the window is
// only ever shown, hidden or closed, never destroyed before the controller.
class WindowController final : public QObject {
    Q_OBJECT

public:
    explicit WindowController(QObject* parent = nullptr);
    ~WindowController() override;

    // Whether the main window is on screen (isMainWindowVisibleKey). It follows the window itself (shown,
    // hidden, closed, minimised), so it is false until the window was first shown, also after a start at login.
    bool isVisible() const;

    // Brings the main window up (restored when minimised), raised and active.
    void show();

    // Closes the main window.
    void hide();

    // The main-window shortcut: hide while visible, show otherwise.
    void toggle();

    QWidget* window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<PlaceholderWindow> m_window;
};
