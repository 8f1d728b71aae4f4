#pragma once

#include "Platform/Keyboard/AccessibilityProbe.h"
#include "SharedValues/ObservationToken.h"

#include <QWidget>

class PermissionHelper;
class QLabel;
class QPushButton;

// The keyboard-access row of the General pane, the tutorial and the keyboard-access window: a check
// mark while the display offers keyboard access; otherwise what the X server lacks (there is no
// permission to grant on X11) and a button that asks the display again. It follows the helper.
class AccessibilitySettingView final : public QWidget {
    Q_OBJECT

public:
    // showPresetDescription: also say, while access is missing, what it is needed for.
    AccessibilitySettingView(PermissionHelper& helper, bool showPresetDescription, QWidget* parent = nullptr);
    ~AccessibilitySettingView() override;

    // What a display without full keyboard access lacks, in the user's words.
    static QString missingText(const KeyboardAccessReport& report);
    // "“Keyboard access” permission is required to directly paste history and expand snippets into active app."
    static QString presetDescription();

private:
    void showReport(const KeyboardAccessReport& report);

    PermissionHelper& m_helper;
    bool m_showPresetDescription;
    QWidget* m_checkmark;
    QPushButton* m_checkAgain;
    QLabel* m_missing;
    QLabel* m_description;
    ObservationToken m_observation;
};
