#pragma once

#include "SharedValues/ObservationToken.h"

#include <QWidget>

#include <functional>

class GlobalShortcuts;
class PermissionHelper;
class QLabel;
class QPushButton;
class ShortcutRecorder;

// The one page of the first-launch tutorial: a greeting, keyboard access, the recorder of the
// paste-list shortcut and the start button. X11 has no permission the user could grant from here, so
// the page can always be finished; while keyboard access is missing it says which features stay off.
// Return presses the start button; once the recorder stops listening the start button has the focus.
class TutorialView final : public QWidget {
    Q_OBJECT

public:
    // onStart: what the start button does.
    TutorialView(GlobalShortcuts& shortcuts, PermissionHelper& permissionHelper, std::function<void()> onStart,
        QWidget* parent = nullptr);
    ~TutorialView() override;

    QPushButton* startButton() const { return m_start; }
    ShortcutRecorder* recorder() const { return m_recorder; }
    // The note on the features that stay off; empty while keyboard access is there.
    QString featuresOffText() const;

    // "Without keyboard access, Quorvane still records…"
    static QString featuresOffWithoutKeyboardAccess();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_start;
    ShortcutRecorder* m_recorder;
    QLabel* m_featuresOff;
    ObservationToken m_observation;
};
