#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The buttons row of a sheet, at its trailing edge: Cancel (also the Escape key) and the default button
// (also Return), which alone can be disabled. Main thread only.
class FormActions final : public QWidget {
    Q_OBJECT

public:
    FormActions(const QString& title, std::function<void()> cancelAction, std::function<void()> defaultAction,
        QWidget* parent = nullptr);

    // Dims the default button; Return then does nothing while Escape and Cancel still cancel.
    void setDefaultDisabled(bool disabled);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* defaultButton() const { return m_default; }

private:
    QPushButton* m_cancel;
    QPushButton* m_default;
};
