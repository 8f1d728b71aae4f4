#include "Platform/Workspace/DesktopEntry.h"

#include <QFile>

namespace {

// The escapes of string values: \s \n \t \r \\ (and "\;" inside lists, handled by splitList).
QString unescape(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result.append(QLatin1Char(' '));
            break;
        case 'n':
            result.append(QLatin1Char('\n'));
            break;
        case 't':
            result.append(QLatin1Char('\t'));
            break;
        case 'r':
            result.append(QLatin1Char('\r'));
            break;
        case '\\':
            result.append(QLatin1Char('\\'));
            break;
        default:
            result.append(c);
            result.append(next);
        }
    }
    return result;
}

QStringList splitList(const QString& value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char(';')) {
            current.append(QLatin1Char(';'));
            ++i;
        } else if (c == QLatin1Char(';')) {
            items.append(unescape(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) {
        items.append(unescape(current));
    }
    items.removeAll(QString());
    return items;
}

void assign(DesktopEntry& entry, const QString& key, const QString& locale, const QString& value)
{
    if (key == QLatin1String("Name")) {
        if (locale.isEmpty()) {
            entry.name = unescape(value);
        } else {
            entry.localizedNames.insert(locale, unescape(value));
        }
    } else if (!locale.isEmpty()) {
        return;
    } else if (key == QLatin1String("Type")) {
        entry.type = unescape(value);
    } else if (key == QLatin1String("Icon")) {
        entry.icon = unescape(value);
    } else if (key == QLatin1String("Exec")) {
        entry.exec = unescape(value);
    } else if (key == QLatin1String("StartupWMClass")) {
        entry.startupWMClass = unescape(value);
    } else if (key == QLatin1String("MimeType")) {
        entry.mimeTypes = splitList(value);
    } else if (key == QLatin1String("NoDisplay")) {
        entry.noDisplay = value == QLatin1String("true");
    } else if (key == QLatin1String("Hidden")) {
        entry.hidden = value == QLatin1String("true");
    }
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& contents)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    const QStringList lines = QString::fromUtf8(contents).split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals <= 0) {
            continue;
        }
        QString key = line.left(equals).trimmed();
        QString locale;
        const qsizetype bracket = key.indexOf(QLatin1Char('['));
        if (bracket > 0 && key.endsWith(QLatin1Char(']'))) {
            locale = key.mid(bracket + 1, key.size() - bracket - 2);
            key.truncate(bracket);
        }
        assign(entry, key, locale, line.mid(equals + 1).trimmed());
    }
    if (!sawMainGroup) {
        return std::nullopt;
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& path, const QString& id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<DesktopEntry> entry = parse(file.readAll());
    if (entry) {
        entry->id = id;
        entry->path = path;
    }
    return entry;
}

QString DesktopEntry::localizedName(const QLocale& locale) const
{
    const QString full = locale.name(); // "de_DE"
    const QString language = full.section(QLatin1Char('_'), 0, 0);
    for (const QString& key : { full, language }) {
        const auto found = localizedNames.constFind(key);
        if (found != localizedNames.constEnd() && !found->isEmpty()) {
            return *found;
        }
    }
    return name;
}

// Arguments are separated by blanks; a double-quoted argument may hold blanks, and inside it a
// backslash quotes ", `, $ and \.
QStringList DesktopEntry::execArguments() const
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else {
                current.append(c);
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else if (c.isSpace()) {
            if (inArgument) {
                arguments.append(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.append(current);
    }
    return arguments;
}

QString DesktopEntry::execProgram() const
{
    const QStringList arguments = execArguments();
    qsizetype index = 0;
    if (arguments.value(0) == QLatin1String("env")) {
        index = 1;
        while (index < arguments.size() && arguments.at(index).contains(QLatin1Char('='))
            && !arguments.at(index).startsWith(QLatin1Char('-'))) {
            ++index;
        }
    }
    return arguments.value(index);
}
