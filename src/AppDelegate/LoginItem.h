#pragma once

#include <QString>

#include <optional>

// Starting the program when the user logs in, through the session's autostart folder: the entry
// $XDG_CONFIG_HOME/autostart/com.quorvane.Quorvane.desktop runs the program with --login-item.
class LoginItem {
public:
    // program: the executable the session should run; the running program's own by default.
    explicit LoginItem(QString program = {});

    static QString filePath();
    // The session's autostart folder, where the entry goes.
    static QString folderPath();

    // Whether an autostart entry is there that starts the program as a login item. An entry cut short (a disk
    // that filled up while an earlier version wrote it) starts nothing, so it does not count.
    bool isEnabled() const;

    // Writes (replacing what is there, whole or not at all) or removes the entry. Returns why, also logged, when
    // the entry could not be written or removed; none on success. Removing an entry that is not there succeeds.
    std::optional<QString> setEnabled(bool enabled) const;

    // The entry as written.
    QString entryText() const;

    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static QString execArgument(const QString& argument);

private:
    QString m_program;
};
