#include "Platform/DesktopEntries/DesktopEntry.h"

#include "Platform/DesktopEntries/KeyFile.h"

#include <QFile>

namespace {

void assign(DesktopEntry& entry, const QString& key, const QString& locale, const QString& value)
{
    if (key == QLatin1String("Name")) {
        if (locale.isEmpty()) {
            entry.name = KeyFile::unescaped(value);
        } else {
            entry.localizedNames.insert(locale, KeyFile::unescaped(value));
        }
        return;
    }
    if (!locale.isEmpty()) {
        return;
    }
    const std::pair<const char*, QString DesktopEntry::*> strings[] = {
        { "Type", &DesktopEntry::type },
        { "Icon", &DesktopEntry::icon },
        { "Exec", &DesktopEntry::exec },
        { "TryExec", &DesktopEntry::tryExec },
        { "StartupWMClass", &DesktopEntry::startupWMClass },
        { "X-AppVersion", &DesktopEntry::version },
    };
    const std::pair<const char*, bool DesktopEntry::*> booleans[] = {
        { "NoDisplay", &DesktopEntry::noDisplay },
        { "Hidden", &DesktopEntry::hidden },
        { "Terminal", &DesktopEntry::terminal },
    };
    for (const auto& [name, field] : strings) {
        if (key == QLatin1String(name)) {
            entry.*field = KeyFile::unescaped(value);
        }
    }
    for (const auto& [name, field] : booleans) {
        if (key == QLatin1String(name)) {
            entry.*field = value == QLatin1String("true");
        }
    }
    if (key == QLatin1String("MimeType")) {
        entry.mimeTypes = KeyFile::listItems(value);
    }
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& contents)
{
    const QString mainGroup = QStringLiteral("Desktop Entry");
    const KeyFile file = KeyFile::parse(contents);
    if (!file.hasGroup(mainGroup)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    const QHash<QString, QString> keys = file.group(mainGroup);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // "Name[de_AT]" is the Name for one locale.
        QString key = it.key();
        QString locale;
        const qsizetype bracket = key.indexOf(QLatin1Char('['));
        if (bracket > 0 && key.endsWith(QLatin1Char(']'))) {
            locale = key.mid(bracket + 1, key.size() - bracket - 2);
            key.truncate(bracket);
        }
        assign(entry, key, locale, it.value());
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

QString DesktopEntry::idOfFileId(const QString& fileId)
{
    return fileId.endsWith(fileIdSuffix) ? fileId.chopped(fileIdSuffix.size()) : QString();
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
