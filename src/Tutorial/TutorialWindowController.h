#pragma once

#include <QObject>

#include <memory>

class PlaceholderWindow;
class QWidget;

// The first-launch tutorial's controller; the window is created on the first showWindow() and kept.
class TutorialWindowController final : public QObject {
    Q_OBJECT

public:
    explicit TutorialWindowController(QObject* parent = nullptr);
    ~TutorialWindowController() override;

    // Brings the tutorial up, above other windows, raised and active.
    void showWindow();

    QWidget* window() const; // null until the first showWindow()

private:
    std::unique_ptr<PlaceholderWindow> m_window;
};
