#pragma once

#include <QString>
#include <QWidget>

class QFormLayout;
class QGroupBox;

// One group of a settings pane: an optional header, its rows, and an optional footnote below.
class SettingsSection final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSection(const QString& header = {}, const QString& footer = {}, QWidget* parent = nullptr);

    // A row spanning the section.
    void addRow(QWidget* row);
    // A label on the left, the control on the right.
    void addRow(const QString& label, QWidget* control);

private:
    QGroupBox* m_box;
    QFormLayout* m_rows;
};
