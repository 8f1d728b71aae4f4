#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The groups of a freedesktop key file (desktop entries, mimeapps.list, mimeinfo.cache) with their values as
// written: "key=value" lines under "[Group]" headers, comments and blank lines skipped. The first of repeated keys
// wins.
class KeyFile final {
public:
    // None when the file cannot be read.
    static std::optional<KeyFile> read(const QString& path);
    static KeyFile parse(const QByteArray& contents);

    // Whether the file has a header of the group, with or without keys under it.
    bool hasGroup(const QString& name) const { return m_groups.contains(name); }

    // The keys of a group with their values still escaped ("Name[de]" is a key of its own); empty when there is no
    // such group.
    QHash<QString, QString> group(const QString& name) const { return m_groups.value(name); }

    // A value with its escapes undone: \s \n \t \r \\ (a backslash before anything else stays as written).
    static QString unescaped(QStringView value);

    // A list value: split at every semicolon that is not escaped ("\;" stands for one), each item unescaped,
    // empty items dropped.
    static QStringList listItems(QStringView value);

private:
    QHash<QString, QHash<QString, QString>> m_groups;
};
