#pragma once

#include <QObject>

#include <functional>
#include <memory>

class GlobalShortcuts;
class PermissionHelper;
class QWidget;
class TutorialView;

// The first-launch tutorial's controller; the floating window is created on the first showWindow() and
// kept. Its start button ends the first launch ("isFirstLaunch" false), closes the tutorial and opens the
// main window; closing the tutorial any other way leaves the first launch going, so the next start shows
// it again.
class TutorialWindowController final : public QObject {
    Q_OBJECT

public:
    // Both must outlive the controller; showMainWindow opens the main window.
    TutorialWindowController(GlobalShortcuts& shortcuts, PermissionHelper& permissionHelper,
        std::function<void()> showMainWindow, QObject* parent = nullptr);
    ~TutorialWindowController() override;

    // Brings the tutorial up, above other windows, raised and active.
    void showWindow();

    // The start button's action.
    void start();

    QWidget* window() const; // null until the first showWindow()
    TutorialView* view() const { return m_view; }

private:
    GlobalShortcuts& m_shortcuts;
    PermissionHelper& m_permissionHelper;
    std::function<void()> m_showMainWindow;
    std::unique_ptr<QWidget> m_window;
    TutorialView* m_view = nullptr;
};
