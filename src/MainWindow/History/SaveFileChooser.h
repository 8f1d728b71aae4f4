#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the user where to save a file. Injected so that tests can answer with a path. Main thread only.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;

    // Offers `proposedName` in `directory`, for image files. `done` runs once, later, with the chosen path,
    // or with an empty path when the user cancelled. Never blocks the caller.
    virtual void chooseSaveFile(QWidget* window, const QString& proposedName, const QString& directory,
        std::function<void(const QString& path)> done)
        = 0;
};

// The desktop's save dialog (QFileDialog), modal to the window, with folder creation allowed and the
// "Save" button.
class DialogSaveFileChooser final : public SaveFileChooser {
public:
    void chooseSaveFile(QWidget* window, const QString& proposedName, const QString& directory,
        std::function<void(const QString& path)> done) override;
};
