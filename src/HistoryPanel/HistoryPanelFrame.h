#pragma once

#include "Widgets/NonActivatingPanel.h"

class QLabel;
class QHBoxLayout;
class QSizeGrip;
class QToolButton;
class QVBoxLayout;

// The frameless floating panel of the paste stack and of the recent-histories panel: a title bar with the
// panel's title, its own buttons and a close button, the content below, and a grip to resize it. It never
// takes the focus; dragging its background moves it. Main thread only.
class HistoryPanelFrame : public NonActivatingPanel {
    Q_OBJECT

public:
    explicit HistoryPanelFrame(const QString& title, QWidget* parent = nullptr);

    QWidget* titleBar() const { return m_titleBar; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QToolButton* closeButton() const { return m_closeButton; }

    // Puts a button (or any small widget) into the title bar, before the close button.
    void addTitleBarWidget(QWidget* widget);
    // The content under the title bar; the frame takes it.
    void setContent(QWidget* content);

signals:
    void closeRequested();
    // The panel was moved or resized.
    void geometryChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* m_titleBar;
    QHBoxLayout* m_titleLayout;
    QLabel* m_titleLabel;
    QToolButton* m_closeButton;
    QVBoxLayout* m_layout;
    QSizeGrip* m_grip;
};
