#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

// The frame of a small sheet: a heading (a title line and an optional subtitle line, each one line, cut off
// with an ellipsis when too long) above the caller's rows, the whole exactly `width` pixels wide with margins
// of 20 at the sides and bottom and 15 at the top. The texts are shown as written, never as markup. Main
// thread only.
class ActionForm final : public QWidget {
    Q_OBJECT

public:
    ActionForm(int width, const QString& title, const std::optional<QString>& subtitle, QWidget* parent = nullptr);

    // Adds one of the caller's rows below the heading (and the rows added before).
    void addRow(QWidget* row);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QVBoxLayout* m_rows;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
};
