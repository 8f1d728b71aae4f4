#pragma once

#include "SettingsWindow/SettingsWindowServices.h"

#include <QWidget>

class QCheckBox;

// The About pane: the version, a button that checks for a newer release now, and whether the program
// checks by itself, which is the update check's own switch, read when the pane is made and written only when
// the user changes it. Checking only reads the update feed and tells the user; nothing is downloaded.
class AboutSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AboutSettings(SettingsWindowServices::Updater updater, QWidget* parent = nullptr);

    // "Version: 1.2 (57)"; a part the build did not provide reads "⚠️".
    static QString appVersionText();
};
