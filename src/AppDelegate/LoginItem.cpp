#include "AppDelegate/LoginItem.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"
#include "Core/SavedFile.h"
#include "Platform/DesktopEntries/DesktopEntry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Characters that make an Exec argument need quotes.
const QString reservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

bool needsQuotes(const QString& argument)
{
    return argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reservedCharacters.contains(c); });
}

// Inside quotes, the four characters the shell-like Exec parser would read specially get a backslash.
QString quoted(const QString& argument)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            result += u'\\';
        }
        result += c;
    }
    return result + u'"';
}

// The escapes of every string value of a desktop entry, undone before the Exec line is parsed.
QString escapedAsStringValue(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            result += QStringLiteral("\\\\");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace

LoginItem::LoginItem(QString program)
    : m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

QString LoginItem::folderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString LoginItem::filePath()
{
    return folderPath() + QLatin1Char('/') + QString::fromLatin1(AppPaths::applicationId) + QStringLiteral(".desktop");
}

bool LoginItem::isEnabled() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.readAll());
    if (!entry || entry->type != QStringLiteral("Application") || entry->hidden) {
        return false;
    }
    const QStringList arguments = entry->execArguments();
    return arguments.size() >= 2 && arguments.last() == QStringLiteral("--login-item");
}

std::optional<QString> LoginItem::setEnabled(bool enabled) const
{
    const QString path = filePath();
    if (!enabled) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            qCWarning(lcApp) << "Cannot remove the autostart entry" << path << file.errorString();
            return file.errorString();
        }
        return std::nullopt;
    }
    // A folder of the user's that exists keeps its permissions.
    const QString folder = QFileInfo(path).path();
    std::optional<QString> failure = QFileInfo(folder).isDir()
        ? std::nullopt
        : makeFolder(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!failure) {
        failure = saveFileWhole(path, entryText().toUtf8(), QFile::ReadOwner | QFile::WriteOwner);
    }
    if (failure) {
        qCWarning(lcApp).noquote() << "Cannot write the autostart entry" << path << ":" << *failure;
    }
    return failure;
}

QString LoginItem::entryText() const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quorvane\n"
                          "Exec=%1 --login-item\n"
                          "Icon=%2\n"
                          "Terminal=false\n")
        .arg(execArgument(m_program), QString::fromLatin1(AppPaths::applicationId));
}

QString LoginItem::execArgument(const QString& argument)
{
    QString result = needsQuotes(argument) ? quoted(argument) : argument;
    result.replace(u'%', QStringLiteral("%%"));
    return escapedAsStringValue(result);
}
