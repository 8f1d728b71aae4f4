#pragma once

#include <QString>

// Where the program keeps its files. Everything lives under the XDG folders, so tests point
// XDG_DATA_HOME / XDG_CONFIG_HOME at temporary folders and never touch the user's home.
namespace AppPaths {

inline constexpr const char* applicationName = "Quorvane";
inline constexpr const char* applicationId = "com.quorvane.Quorvane";

// ~/.local/share/Quorvane (the "Application Support" folder). Not created here.
QString dataDirectory();

// Creates the data folder with mode 0700 when it is missing (one already there is made 0700). Returns false when it
// cannot.
bool ensureDataDirectory();

// ~/.config/Quorvane/Quorvane.conf
QString settingsFile();

// Creates the settings file's folder with mode 0700 when it is missing, as the data folder is, before the file is
// written: QSettings would make it with the process's umask, open to every user under umask 000. Returns false when
// it cannot.
bool ensureSettingsDirectory();

// ~/.cache/Quorvane/Shared Images: the folder of the files written for sharing images, which a mail program reads
// after the share has handed them over; main gives it to the store, which alone writes and removes its files. Not
// created here.
QString sharedImagesDirectory();

} // namespace AppPaths
