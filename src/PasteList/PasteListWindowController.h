#pragma once

#include "SharedValues/ObservationToken.h"

#include <QObject>

#include <memory>

class PlaceholderWindow;
class QWidget;

// The floating paste list's controller. Its panel stays above other windows and takes the keyboard
// focus; it is created on the first showPanel() and kept.
class PasteListWindowController final : public QObject {
    Q_OBJECT

public:
    explicit PasteListWindowController(QObject* parent = nullptr);
    ~PasteListWindowController() override;

    bool isWindowLoaded() const { return m_window != nullptr; }
    // Whether the panel is on screen (isPasteListVisibleKey). The panel sets it when it shows, hides, or
    // stops being the active window; once the panel exists, setting it shows or hides the panel, which is
    // how the toggles act on a loaded paste list.
    bool isVisible() const;

    // Creates the panel on first use, then shows it raised and active. It does not set isVisible
    // itself: the panel does when it appears.
    void showPanel();
    void hidePanel();

    // The paste-list shortcut and the tray menu's "Show Paste List": show a panel never shown
    // before, otherwise flip isVisible.
    void toggle();

    QWidget* window() const; // null until the first showPanel()

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();

    std::unique_ptr<PlaceholderWindow> m_window;
    ObservationToken m_visibilityObservation;
};
