#pragma once

#include "Settings/SettingPane.h"
#include "SettingsWindow/SettingsWindowServices.h"
#include "SharedValues/ObservationToken.h"

#include <QObject>

#include <memory>
#include <optional>

class QWidget;
class SettingsWindow;

// The settings window's controller; the window is created on the first show() and kept. The shown pane
// is "selectedSettingPane": the sidebar, Ctrl+1 to Ctrl+5 and quorvane://settings/<pane> links all
// write it, and the window follows it (pane, sidebar selection and title), also while it is open. A pane
// is built afresh each time it is shown.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    explicit SettingsWindowController(SettingsWindowServices services, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Brings the settings window up, raised and active, on the pane in "selectedSettingPane".
    void show();

    // Selects the pane at this position of the sidebar (0 = General); other positions do nothing.
    void selectPane(int index);

    QWidget* window() const; // null until the first show()
    // The pane widget shown now; null until the first show().
    QWidget* pane() const;

private:
    void loadWindow();
    void showSelectedPane();
    QWidget* makePane(SettingPane pane);

    SettingsWindowServices m_services;
    std::unique_ptr<SettingsWindow> m_window;
    std::optional<SettingPane> m_shownPane;
    ObservationToken m_paneObservation;
};
