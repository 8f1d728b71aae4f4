#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Writing the program's own files so that a failure says why. QFile and QSaveFile often answer a failed write
// with "Unknown error" (a short write sets no error of theirs), and a buffered QSaveFile even commits a file cut
// short: the texts below are the system's own words for the step that failed ("No space left on device"),
// where the system gave one.

// Writes `data` to `path` whole or not at all (QSaveFile: a temporary file beside it, renamed over the path
// once written), with `permissions`. Returns why it could not; none when the file was written.
std::optional<QString> saveFileWhole(const QString& path, const QByteArray& data, QFile::Permissions permissions);

// Creates the folder and the missing ones above it, then gives the folder `permissions` (best effort).
// Returns why it could not be created; none when it exists.
std::optional<QString> makeFolder(const QString& path, QFile::Permissions permissions);
