#pragma once

#include <QString>

// An installed application as its desktop entry describes it. The desktop id stands where other
// systems use a bundle identifier (the apps table, the ignore list, Open With).
struct DesktopApplication {
    QString desktopId; // "org.gnome.TextEditor.desktop"; entries in subfolders get "folder-" prefixes
    QString desktopFilePath; // the entry that was read for this id
    QString name; // Name, localised for the current locale
    QString version; // X-AppVersion, or empty when the entry has none
    QString iconName; // Icon: a theme icon name or an absolute file path
    QString exec; // Exec with the entry's own escapes already undone

    // The entry's file name without ".desktop": copies of one application installed in several
    // places share it even when their desktop ids differ by a folder prefix.
    QString baseName() const;

    bool operator==(const DesktopApplication&) const = default;
};
