#pragma once

#include <QObject>

#include <memory>

class PlaceholderWindow;
class QWidget;

// The recent-histories panel's controller. The panel floats above other windows without taking
// the keyboard focus, so the application in front stays active; it is created on the first
// showPanel() and kept.
class RecentHistoriesWindowController final : public QObject {
    Q_OBJECT

public:
    explicit RecentHistoriesWindowController(QObject* parent = nullptr);
    ~RecentHistoriesWindowController() override;

    bool isWindowLoaded() const { return m_window != nullptr; }

    // True while the panel is shown; the panel closed by other means clears it too.
    bool isVisible() const { return m_isVisible; }

    void showPanel();
    void hidePanel();

    // The recent-histories shortcut: hide a loaded, visible panel, otherwise show it.
    void toggle();

    QWidget* window() const; // null until the first showPanel()

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<PlaceholderWindow> m_window;
    bool m_isVisible = false;
};
