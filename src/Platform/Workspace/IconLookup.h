#pragma once

#include <QString>
#include <QStringList>

// Icon files found by name in the freedesktop icon themes as Qt's icon loader finds them, but on any thread: Qt's
// loader belongs to the interface thread, and finding a file reads the themes' folders.
struct IconLookup {
    // The theme in use, then the fallback theme; each is searched with the themes it inherits, and hicolor last.
    QStringList themes;
    // The folders that hold themes.
    QStringList themeFolders;
    // The folders that hold icon files outside any theme.
    QStringList looseFolders;

    // The search Qt's icon loader makes now. Main thread only.
    static IconLookup current();

    // The file of the icon named `name` (no extension) for drawing at `size` pixels: the themes' file of the size
    // nearest it, else a loose file of that name; empty when there is none. Any thread.
    QString file(const QString& name, int size) const;
};
