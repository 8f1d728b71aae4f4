#pragma once

#include <QString>

// Starting the program when the user logs in, through the session's autostart folder: the entry
// $XDG_CONFIG_HOME/autostart/com.quorvane.Quorvane.desktop runs the program with --login-item.
class LoginItem {
public:
    // program: the executable the session should run; the running program's own by default.
    explicit LoginItem(QString program = {});

    static QString filePath();

    // Whether the autostart entry exists.
    bool isEnabled() const;

    // Writes (replacing what is there) or removes the entry. Returns false, and logs why, when the
    // entry could not be written or removed; removing an entry that is not there succeeds.
    bool setEnabled(bool enabled) const;

    // The entry as written.
    QString entryText() const;

    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static QString execArgument(const QString& argument);

private:
    QString m_program;
};
