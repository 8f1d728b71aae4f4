#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The keys of a freedesktop desktop entry's [Desktop Entry] group that the program needs.
struct DesktopEntry {
    // What mimeapps.list, mimeinfo.cache and the desktop's menus add to an id to name its file.
    static inline const QString fileIdSuffix = QStringLiteral(".desktop");

    QString id; // desktop file id without ".desktop": "org.gnome.gedit", "kde4-kate" for kde4/kate.desktop
    QString path;
    QString type;
    QString name;
    QHash<QString, QString> localizedNames; // by locale as written in the key: "de", "de_DE", "sr@latin"
    QString icon;
    QString exec;
    QString tryExec; // a program that must be installed for the entry to be used
    QString startupWMClass;
    QString version; // X-AppVersion
    QStringList mimeTypes;
    bool noDisplay = false;
    bool hidden = false;
    bool terminal = false; // runs in a terminal

    // Name[lang_COUNTRY], else Name[lang], else Name.
    QString localizedName(const QLocale& locale = QLocale()) const;

    // Exec split into arguments by the entry quoting rules; field codes (%f, %U ...) are left as they are.
    QStringList execArguments() const;

    // The program Exec starts, past an "env NAME=value ..." prefix; empty when there is none.
    QString execProgram() const;

    // Parses the contents of a .desktop file; none when it has no [Desktop Entry] group.
    static std::optional<DesktopEntry> parse(const QByteArray& contents);

    // The id of a desktop file id as mimeapps.list and mimeinfo.cache write it ("org.gnome.gedit.desktop" is
    // "org.gnome.gedit"); empty when it does not end in ".desktop".
    static QString idOfFileId(const QString& fileId);

    // Reads and parses a file; none when it cannot be read or parsed.
    static std::optional<DesktopEntry> load(const QString& path, const QString& id);
};
