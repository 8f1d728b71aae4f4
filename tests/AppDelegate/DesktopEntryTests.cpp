#include "AppDelegate/CommandLine.h"
#include "AppDelegate/LoginItem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Section name -> key -> value, for the few plain lines a desktop entry holds.
using DesktopEntry = QMap<QString, QMap<QString, QString>>;

DesktopEntry readEntry(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    DesktopEntry entry;
    QString section;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.size() - 2);
        } else if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
            entry[section][line.left(equals)] = line.mid(equals + 1);
        }
    }
    return entry;
}

const QString sourceEntry = QStringLiteral(QUORVANE_SOURCE_DIR "/packaging/com.quorvane.Quorvane.desktop");

TEST(DesktopEntry, EachActionRunsTheProgramWithAFlagItKnows)
{
    struct Case {
        const char* action;
        const char* name;
        ApplicationCommand command;
    };
    const Case cases[] = {
        { "ShowPasteList", "Show Paste List", ApplicationCommand::ShowPasteList },
        { "ShowPasteStack", "Show Paste Stack", ApplicationCommand::ShowPasteStack },
        { "ToggleClipboard", "Pause Clipboard", ApplicationCommand::ToggleClipboard },
        { "ToggleTextExpansion", "Pause Text Expansion", ApplicationCommand::ToggleTextExpansion },
    };
    const DesktopEntry entry = readEntry(sourceEntry);
    QStringList actions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        actions.append(QString::fromUtf8(c.action));
        const auto section = entry.value(QStringLiteral("Desktop Action ") + QString::fromUtf8(c.action));
        EXPECT_EQ(section.value(QStringLiteral("Name")), QString::fromUtf8(c.name));
        CommandLine commandLine;
        ASSERT_EQ(commandLine.parse(section.value(QStringLiteral("Exec")).split(u' ')), CommandLine::Outcome::Run);
        EXPECT_EQ(commandLine.request().commands, QList<ApplicationCommand>{ c.command });
    }
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Actions")), actions.join(u';') + u';');
}

TEST(DesktopEntry, TheInstallScriptQuotesTheProgramAsTheAutostartEntryDoes)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString program = QStringLiteral("/opt/My \"Apps\"/100% $HOME/quorvane");
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    script.setProcessEnvironment(environment);
    script.start(
        QStringLiteral("bash"), { QStringLiteral(QUORVANE_SOURCE_DIR "/scripts/install-desktop-entry.sh"), program });
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    const QString installed = home.path() + QStringLiteral("/data/applications/com.quorvane.Quorvane.desktop");
    EXPECT_TRUE(
        QFile::exists(home.path() + QStringLiteral("/data/icons/hicolor/scalable/apps/com.quorvane.Quorvane.svg")));
    const DesktopEntry entry = readEntry(installed);
    const QString quoted = LoginItem::execArgument(program);
    EXPECT_EQ(
        entry.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Exec")), quoted + QStringLiteral(" %U"));
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Action ShowPasteList")).value(QStringLiteral("Exec")),
        quoted + QStringLiteral(" --show-paste-list"));
}

} // namespace
