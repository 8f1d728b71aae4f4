#pragma once

#include "Settings/SettingPane.h"

#include <QWidget>

#include <optional>

class QListWidget;
class QScrollArea;

// The settings window: a sidebar of the five panes, 200 pixels wide, beside the selected pane. Escape and
// Ctrl+W close it; shown again, it opens where it was closed.
// It only shows what it is given; the controller decides which pane that is.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // Marks the pane in the sidebar (without emitting paneChosen) and shows its widget, replacing and
    // deleting the pane shown before.
    void showPane(SettingPane pane, QWidget* paneWidget);

    QListWidget* sidebar() const { return m_sidebar; }
    QWidget* pane() const;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The user chose a pane in the sidebar.
    void paneChosen(SettingPane pane);

private:
    QListWidget* m_sidebar;
    QScrollArea* m_detail;
    // Where the window stood (its frame's top left) when it was last closed.
    std::optional<QPoint> m_closedAt;
};
