#include "Platform/Workspace/IconLookup.h"

#include "Platform/DesktopEntries/KeyFile.h"

#include <QFileInfo>
#include <QIcon>
#include <QSet>

#include <limits>
#include <optional>

namespace {

const char* const iconFileExtensions[] = { ".png", ".svg", ".xpm" };

// A folder of a theme and the sizes its icons serve, in pixels.
struct SizedFolder {
    QString path; // relative to the theme's folders
    int minSize = 0;
    int maxSize = 0;
};

struct Theme {
    // The theme's folder in each folder of themes that has one: its icons may lie in any of them.
    QStringList folders;
    QList<SizedFolder> sizedFolders;
    QStringList parents;
};

// An index's number, or `fallback` when it has none that reads as one.
int number(const QHash<QString, QString>& keys, const QString& key, int fallback)
{
    bool ok = false;
    const int value = keys.value(key).toInt(&ok);
    return ok ? value : fallback;
}

QStringList commaList(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty()) {
            items.append(item.trimmed());
        }
    }
    return items;
}

// The sizes a folder's icons serve, as its entry in the theme's index declares them.
std::optional<SizedFolder> sizedFolder(const QString& path, const QHash<QString, QString>& keys)
{
    const int size = number(keys, QStringLiteral("Size"), 0);
    if (size <= 0) {
        return std::nullopt;
    }
    // Icons drawn for a screen of that scale hold as many more pixels.
    const int scale = std::max(1, number(keys, QStringLiteral("Scale"), 1));
    const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
    SizedFolder folder{ path, size, size };
    if (type == u"Scalable") {
        folder.minSize = number(keys, QStringLiteral("MinSize"), size);
        folder.maxSize = number(keys, QStringLiteral("MaxSize"), size);
    } else if (type != u"Fixed") {
        const int threshold = number(keys, QStringLiteral("Threshold"), 2);
        folder.minSize = size - threshold;
        folder.maxSize = size + threshold;
    }
    folder.minSize *= scale;
    folder.maxSize *= scale;
    return folder;
}

// The theme's index, read from the first of its folders that has one; none for a theme without an index.
std::optional<Theme> readTheme(const QString& name, const QStringList& themeFolders)
{
    Theme theme;
    std::optional<KeyFile> index;
    for (const QString& base : themeFolders) {
        const QString folder = base + u'/' + name;
        if (!QFileInfo(folder).isDir()) {
            continue;
        }
        theme.folders.append(folder);
        if (!index) {
            index = KeyFile::read(folder + QStringLiteral("/index.theme"));
        }
    }
    if (!index) {
        return std::nullopt;
    }
    const QHash<QString, QString> header = index->group(QStringLiteral("Icon Theme"));
    theme.parents = commaList(header.value(QStringLiteral("Inherits")));
    for (const QString& path : commaList(header.value(QStringLiteral("Directories")))
            + commaList(header.value(QStringLiteral("ScaledDirectories")))) {
        if (const std::optional<SizedFolder> folder = sizedFolder(path, index->group(path))) {
            theme.sizedFolders.append(*folder);
        }
    }
    return theme;
}

int distance(const SizedFolder& folder, int size)
{
    if (size < folder.minSize) {
        return folder.minSize - size;
    }
    return size > folder.maxSize ? size - folder.maxSize : 0;
}

// The theme's file of the icon in the folder whose sizes lie nearest `size`; empty when the theme has none.
QString fileInTheme(const Theme& theme, const QString& name, int size)
{
    QString nearest;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const SizedFolder& sized : theme.sizedFolders) {
        const int away = distance(sized, size);
        if (away >= nearestDistance) {
            continue;
        }
        for (const QString& base : theme.folders) {
            const QString folder = base + u'/' + sized.path;
            // Most themes have most of their folders in one place only: a missing folder costs one look.
            if (!QFileInfo(folder).isDir()) {
                continue;
            }
            for (const char* extension : iconFileExtensions) {
                const QString candidate = folder + u'/' + name + QLatin1String(extension);
                if (QFileInfo(candidate).isFile() && away < nearestDistance) {
                    nearest = candidate;
                    nearestDistance = away;
                }
            }
        }
        if (nearestDistance == 0) {
            break;
        }
    }
    return nearest;
}

} // namespace

IconLookup IconLookup::current()
{
    IconLookup lookup;
    for (const QString& theme : { QIcon::themeName(), QIcon::fallbackThemeName() }) {
        if (!theme.isEmpty() && !lookup.themes.contains(theme)) {
            lookup.themes.append(theme);
        }
    }
    lookup.themeFolders = QIcon::themeSearchPaths();
    lookup.looseFolders = QIcon::fallbackSearchPaths();
    return lookup;
}

QString IconLookup::file(const QString& name, int size) const
{
    if (name.isEmpty()) {
        return {};
    }
    // Each theme before the themes it inherits, and those before the next theme; hicolor, which every theme
    // inherits, once and last.
    QStringList pending = themes;
    QSet<QString> searched;
    const auto search = [&](const QString& themeName) {
        searched.insert(themeName);
        const std::optional<Theme> theme = readTheme(themeName, themeFolders);
        if (!theme) {
            return QString();
        }
        pending = theme->parents + pending;
        return fileInTheme(*theme, name, size);
    };
    while (!pending.isEmpty()) {
        const QString themeName = pending.takeFirst();
        if (themeName == u"hicolor" || searched.contains(themeName)) {
            continue;
        }
        if (const QString found = search(themeName); !found.isEmpty()) {
            return found;
        }
    }
    if (const QString found = search(QStringLiteral("hicolor")); !found.isEmpty()) {
        return found;
    }
    for (const QString& folder : looseFolders) {
        for (const char* extension : iconFileExtensions) {
            const QString candidate = folder + u'/' + name + QLatin1String(extension);
            if (QFileInfo(candidate).isFile()) {
                return candidate;
            }
        }
    }
    return {};
}
