#pragma once

#include "SharedValues/ObservationToken.h"

#include <QObject>

#include <memory>

class PlaceholderWindow;
class QWidget;

// The settings window's controller; the window is created on the first show() and kept.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    explicit SettingsWindowController(QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Brings the settings window up, raised and active, on the pane in "selectedSettingPane".
    void show();

    QWidget* window() const; // null until the first show()

private:
    std::unique_ptr<PlaceholderWindow> m_window;
    ObservationToken m_paneObservation;
};
