#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;

// The About pane: the version, a button that checks for a newer release now, and whether the program
// checks by itself. Checking only reads the update feed and tells the user; nothing is downloaded.
class AboutSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AboutSettings(std::function<void(QWidget*)> checkForUpdates, QWidget* parent = nullptr);

    // "Version: 1.2 (57)"; a part the build did not provide reads "⚠️".
    static QString appVersionText();
};
