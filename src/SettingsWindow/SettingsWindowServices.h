#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class GlobalShortcuts;
class PermissionHelper;
class QWidget;
class Workspace;

// What the settings panes act on besides the shared values. WindowControllers fills it from the
// facilities main handed in; tests fill it with fakes. Everything referenced outlives the settings window.
struct SettingsWindowServices {
    GlobalShortcuts& shortcuts;
    Workspace& workspace;
    PermissionHelper& permissionHelper;
    // Launch at login: whether it is on, and turning it on or off (why it failed; none when it did not).
    std::function<bool()> isLaunchAtLoginEnabled;
    std::function<std::optional<QString>(bool)> setLaunchAtLoginEnabled;
    // The folder the session's autostart entry goes in, as the user's environment places it.
    std::function<QString()> launchAtLoginFolder;
    // The update check: checking now, telling the user what came of it (dialogs over `parent`), and the
    // switch that lets it check by itself at launch, which belongs to the update check.
    struct Updater {
        std::function<void(QWidget* parent)> checkForUpdates;
        std::function<bool()> automaticallyChecksForUpdates;
        std::function<void(bool)> setAutomaticallyChecksForUpdates;
    };
    Updater updater;
    // The installed Tesseract languages ("eng", "fra", ...). Called off the main thread.
    std::function<QStringList()> installedRecognitionLanguages;
};
