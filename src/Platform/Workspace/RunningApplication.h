#pragma once

#include <QString>

// An application with a window on screen, as the workspace identifies it.
struct RunningApplication {
    // The desktop file id without ".desktop" ("org.gnome.gedit"), or the window's WM_CLASS class when no
    // desktop entry matches. This is the "bundle identifier" the apps table and the ignore list hold.
    QString bundleIdentifier;
    // The desktop entry's Name in the user's language, else the WM_CLASS class.
    QString localizedName;
    // The desktop entry's Icon: a theme icon name or an absolute file; empty when unknown.
    QString iconName;
    // The window's _NET_WM_PID; 0 when it does not say.
    qint64 pid = 0;

    bool operator==(const RunningApplication& other) const = default;
};
