#pragma once

#include "Platform/Workspace/DesktopEntry.h"
#include "Platform/Workspace/RunningApplication.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>

#include <optional>

// The desktop around the program: which application is in front, which are running, and what their
// desktop entries say about them (name, icon, file).
class Workspace {
public:
    virtual ~Workspace() = default;

    // The application of the active window; none without a display, without an active window, or when
    // the window tells nothing about its program. Called on every recorded copy: cheap.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;

    // The applications with windows on screen in the window manager's order, each once; empty without a
    // display.
    virtual QList<RunningApplication> runningApplications() = 0;

    // The applications installed for the user's menus (desktop entries not marked NoDisplay), each once;
    // their id is the bundle identifier. Empty when none can be found.
    virtual QList<DesktopEntry> installedApplications() = 0;

    // The path of the desktop entry for a bundle identifier; none when there is no such application.
    virtual std::optional<QString> applicationDesktopFile(const QString& bundleIdentifier) = 0;

    // The entry's Name in the user's language; none when there is no such application.
    virtual std::optional<QString> applicationName(const QString& bundleIdentifier) = 0;

    // The entry's icon; a null icon when there is no such application or its icon cannot be found.
    virtual QIcon applicationIcon(const QString& bundleIdentifier) = 0;

    // The application's icon drawn at 128 x 128 pixels as PNG; none when it has no icon that can be found.
    virtual std::optional<QByteArray> iconPNGData(const QString& bundleIdentifier) = 0;
    virtual std::optional<QByteArray> iconPNGData(const RunningApplication& application) = 0;
};
