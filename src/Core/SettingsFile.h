#pragma once

#include <QString>

class QSettings;

// The settings file (AppPaths::settingsFile(), INI) when it does not parse. QSettings then reads what it
// understood of it and, at the next write, replaces the whole file with that: the original bytes, and every
// setting after the first bad line, would be gone. So the file is kept beside it first, as "<file>.damaged"
// (a file damaged again later goes to "<file>.damaged-2", and so on; the same bytes are kept once).
namespace SettingsFile {

// Whether the file exists and does not parse as QSettings reads INI. It is parsed from a copy: QSettings shares
// what it read of a path between its instances, and tells of a failed read only the one instance that read it.
bool isDamaged(const QString& path);

// Keeps a copy of the file beside it. Returns false when the copy could not be made (logged): then nothing may
// be written to the file.
bool keepDamagedCopy(const QString& path);

// Writes what was set through `settings` to the settings file, its folder made owner-only first
// (AppPaths::ensureSettingsDirectory: QSettings would make a missing one with the process's umask). A folder that
// cannot be made shows as the file not written (wasWritten).
void sync(QSettings& settings);

// Whether a write through `settings`, synced, reached the file. A QSettings that read the file while it was
// damaged (`wasDamaged`) goes on reporting that read after writing the file clean: the file itself is parsed
// again then.
bool wasWritten(const QSettings& settings, bool wasDamaged);

} // namespace SettingsFile
