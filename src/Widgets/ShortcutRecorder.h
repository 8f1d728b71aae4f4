#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>

class GlobalShortcuts;
class QLabel;
class QPushButton;
class QToolButton;

// Records the key combination of one named global shortcut. It shows the stored combination; a click
// (or Space or Return while it has the focus) starts listening, and the next key pressed with at least
// one of Ctrl, Alt or Super (or an F key alone) becomes the combination: stored at once, live at once.
// While listening, Escape cancels and BackSpace or Delete clear the combination. A combination another
// program holds, or another shortcut of this program uses, is refused with a message below the field
// and not stored, and so is one the settings file cannot take. While it listens the recorder takes the
// whole keyboard and the global shortcuts are paused, so every key reaches it. Every recorder of one name
// shows the same combination.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT

public:
    // The shortcuts must outlive the recorder.
    ShortcutRecorder(GlobalShortcuts& shortcuts, QString name, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    const QString& name() const { return m_name; }
    bool isRecording() const { return m_recording; }
    // The refusal shown below the field; empty when there is none.
    QString message() const;
    // What the field shows.
    QString fieldText() const;

    void startRecording();
    void cancelRecording();
    // Ends listening with this combination (an empty one clears), as if it had been typed.
    void record(const QKeySequence& sequence);

signals:
    // A combination was stored (or cleared) from this recorder.
    void recorded();
    // The user stopped listening without a combination (Escape, or a click on the field).
    void cancelled();
    // Listening ended with a combination that was refused and not stored; message() says why.
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(const QKeyEvent& event);
    void cancelByUser();
    void stopRecording();
    void showStored();
    void setFieldText(const QString& text);
    void refuse(const QString& message);
    QString refusalFor(const QKeySequence& sequence) const;

    GlobalShortcuts& m_shortcuts;
    QString m_name;
    QPushButton* m_field;
    QToolButton* m_clear;
    QLabel* m_message;
    bool m_recording = false;
};
