#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

// The small window beside a row that shows its preview. It never takes the keyboard focus (the panel the
// user is typing in keeps it) and closes as a popover does: on Escape, on a press anywhere else in the
// program, and when its owner window hides. It remembers `index`, the row it was shown for, so its owner can
// tell whether a row's preview is already open. Main thread only.
class PreviewPopover final : public QWidget {
    Q_OBJECT

public:
    enum class CloseReason {
        Requested, // dismiss() by the program
        Escape,
        ClickOutside,
        OwnerHidden,
    };
    Q_ENUM(CloseReason)

    // Space between the anchor and the popover, and around the content inside its frame.
    static constexpr int gap = 6;
    static constexpr int frameMargin = 1;

    // The owner's window is watched: the popover closes when it hides.
    explicit PreviewPopover(QWidget* owner = nullptr);
    ~PreviewPopover() override;

    // The row of the owner's list the popover shows; 0 until set.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // The content, owned by the popover; a new one replaces (and deletes) the previous one.
    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const { return m_content; }
    // Gives the content back to the caller, leaving the popover empty.
    std::unique_ptr<QWidget> takeContentWidget();

    // The size the content gets (the popover adds its frame).
    void setContentSize(const QSize& size);
    QSize contentSize() const { return m_contentSize; }

    // Shows the popover beside `anchor` (a row's rectangle in global coordinates): on the preferred side
    // when it fits on the anchor's screen, else on the other; vertically centred on the anchor and kept
    // inside the screen's available area. Showing again moves it.
    void showRelativeTo(const QRect& anchor, Qt::Edge preferredEdge = Qt::RightEdge);
    bool isShown() const { return isVisible(); }

    // Closes it, telling `closed` why. Nothing when it is not shown.
    void dismiss(CloseReason reason = CloseReason::Requested);

    // Where showRelativeTo puts a popover of that size (frame included) beside the anchor.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& screen, Qt::Edge preferredEdge);

signals:
    void shown();
    void closed(PreviewPopover::CloseReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void watchOwner();

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_watchedWindow;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_layout;
    QSize m_contentSize{ 350, 60 };
    int m_index = 0;
    bool m_closing = false;
};
