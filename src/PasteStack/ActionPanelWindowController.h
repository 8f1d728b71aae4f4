#pragma once

#include <QObject>
#include <QRect>

#include <memory>

class NonActivatingPanel;
class QPushButton;
class QScreen;

// The narrow panel beside the paste stack with buttons for the stack's next item: paste it, paste its plain
// text, skip it, or clear the whole stack. Like the stack it never takes the focus, so its buttons paste
// into the window the user is typing in. Its window is made on first use and kept. Main thread only.
class ActionPanelWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int width = 200;
    static constexpr int spacing = 7;

    explicit ActionPanelWindowController(QObject* parent = nullptr);
    ~ActionPanelWindowController() override;

    // The panel, made on first use.
    NonActivatingPanel& window();
    bool isWindowLoaded() const { return m_window != nullptr; }

    // Places the panel beside the stack's frame on the stack's screen and shows it.
    void attach(const QRect& stackFrame, const QRect& screen);
    // Places it again (the stack was moved or resized); nothing while it is hidden.
    void follow(const QRect& stackFrame, const QRect& screen);
    void detach();

    // Enables the buttons for what the next item allows.
    void setNextItem(bool hasItem, bool hasPlainText);

    // Where the panel goes: `width` wide, as tall as the stack and level with it, `spacing` to the right of
    // the stack when it fits inside the screen's right edge there, else as far to its left.
    static QRect placement(const QRect& stackFrame, const QRect& screen);

    QPushButton* pasteNextButton() const { return m_pasteNext; }
    QPushButton* pasteNextAsPlainTextButton() const { return m_pasteNextAsPlainText; }
    QPushButton* skipNextButton() const { return m_skipNext; }
    QPushButton* clearButton() const { return m_clear; }

signals:
    void pasteNextRequested(bool plainText);
    void skipNextRequested();
    void clearRequested();

private:
    void makeWindow();

    std::unique_ptr<NonActivatingPanel> m_window;
    QPushButton* m_pasteNext = nullptr;
    QPushButton* m_pasteNextAsPlainText = nullptr;
    QPushButton* m_skipNext = nullptr;
    QPushButton* m_clear = nullptr;
    bool m_hasItem = false;
    bool m_hasPlainText = false;
};
