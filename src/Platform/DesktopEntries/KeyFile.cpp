/*
 * Parses key files line by line into a map from group to raw key values, and undoes escapes on
 * request through one scanner that either keeps a single string or splits a list at unescaped
 * semicolons. Parsing never fails: lines that are neither headers nor key=value are skipped, so
 * only reading the file can yield none.
 */
#include "Platform/DesktopEntries/KeyFile.h"

#include <QFile>

namespace {

// Undoes the escapes; a list value also splits on the unescaped semicolons and drops empty items.
QStringList unescapedItems(QStringView value, bool isList)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone trailing backslash fails this test and is kept as written.
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            switch (next.unicode()) {
            case u's':
                current += u' ';
                break;
            case u'n':
                current += u'\n';
                break;
            case u't':
                current += u'\t';
                break;
            case u'r':
                current += u'\r';
                break;
            case u'\\':
                current += u'\\';
                break;
            case u';':
                // A list turns "\;" into a plain semicolon that does not split: "a\;b;c" gives
                // "a;b" and "c". A single value keeps "\;" as written.
                current += isList ? QStringLiteral(";") : QStringLiteral("\\;");
                break;
            default:
                current += c;
                current += next;
                break;
            }
        } else if (isList && c == u';') {
            if (!current.isEmpty()) {
                items.append(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    // A single value always yields exactly one item, empty or not, which unescaped relies on; an
    // empty list value yields none.
    if (!isList || !current.isEmpty()) {
        items.append(current);
    }
    return items;
}

} // namespace

std::optional<KeyFile> KeyFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return parse(file.readAll());
}

KeyFile KeyFile::parse(const QByteArray& contents)
{
    KeyFile parsed;
    QString group;
    // Key lines before any header go to the group named by the empty string.
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            // A repeated header keeps the keys already read, so the first of repeated keys wins
            // across repeated groups too.
            if (!parsed.m_groups.contains(group)) {
                parsed.m_groups.insert(group, {});
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A line starting with "=" or without one is skipped; "Name = x" gives key "Name" and
        // value "x".
        if (equals > 0) {
            QHash<QString, QString>& keys = parsed.m_groups[group];
            const QString key = line.left(equals).trimmed();
            if (!keys.contains(key)) {
                keys.insert(key, line.mid(equals + 1).trimmed());
            }
        }
    }
    return parsed;
}

QString KeyFile::unescaped(QStringView value)
{
    return unescapedItems(value, false).constFirst();
}

QStringList KeyFile::listItems(QStringView value)
{
    return unescapedItems(value, true);
}
