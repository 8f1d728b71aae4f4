#include "AppDelegate/LoginItem.h"
#include "DiskFaults.h"
#include "MessageCapture.h"
#include "Platform/DesktopEntries/DesktopEntry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class LoginItemTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::resetUserFolders(); }
};

TEST_F(LoginItemTest, WritesAnAutostartEntryThatStartsTheProgramAsALoginItem)
{
    const LoginItem item(QStringLiteral("/usr/bin/quorvane"));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(LoginItem::filePath(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/com.quorvane.Quorvane.desktop"));

    ASSERT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(readFile(LoginItem::filePath()),
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Quorvane\n"
                       "Exec=/usr/bin/quorvane --login-item\n"
                       "Icon=com.quorvane.Quorvane\n"
                       "Terminal=false\n"));

    ASSERT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(QFile::exists(LoginItem::filePath()));
    EXPECT_EQ(item.setEnabled(false), std::nullopt);
}

TEST_F(LoginItemTest, QuotesProgramPathsAsDesktopEntriesRequire)
{
    struct Case {
        const char* path;
        const char* exec; // as it stands in the file
    };
    const Case cases[] = {
        { "/usr/bin/quorvane", "/usr/bin/quorvane" },
        { "/opt/My Apps/quorvane", "\"/opt/My Apps/quorvane\"" },
        { "/opt/a$b/quorvane", "\"/opt/a\\\\$b/quorvane\"" },
        { "/opt/a\\b/quorvane", "\"/opt/a\\\\\\\\b/quorvane\"" },
        { "/opt/say \"hi\"/quorvane", "\"/opt/say \\\\\"hi\\\\\"/quorvane\"" },
        { "/opt/100%/quorvane", "/opt/100%%/quorvane" },
        { "/opt/it's/quorvane", "\"/opt/it's/quorvane\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LoginItem::execArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec));
        const QString entryText = LoginItem(QString::fromUtf8(c.path)).entryText();
        EXPECT_TRUE(entryText.contains(QStringLiteral("\nExec=%1 --login-item\n").arg(QString::fromUtf8(c.exec))));

        // Read back as a launcher reads it, the line names the program again (field codes such as
        // %% are expanded only when the launcher runs it).
        const auto entry = DesktopEntry::parse(entryText.toUtf8());
        ASSERT_TRUE(entry.has_value());
        const QStringList expected{ QString::fromUtf8(c.path).replace(u'%', QStringLiteral("%%")),
            QStringLiteral("--login-item") };
        EXPECT_EQ(entry->execArguments(), expected);
    }
}

TEST_F(LoginItemTest, ReportsAnEntryItCannotWrite)
{
    // A file where the autostart folder should be.
    const QString folder = QFileInfo(LoginItem::filePath()).path();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const LoginItem item(QStringLiteral("/usr/bin/quorvane"));
    EXPECT_TRUE(item.setEnabled(true).has_value());
    EXPECT_FALSE(item.isEnabled());
}

TEST_F(LoginItemTest, AFullDiskLeavesNoEntryAndSaysWhy)
{
    const LoginItem item(QStringLiteral("/usr/bin/quorvane"));
    QDir().mkpath(QFileInfo(LoginItem::filePath()).path());
    {
        MessageCapture log;
        const FileSizeLimit fullDisk(16);
        const std::optional<QString> failure = item.setEnabled(true);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, QString::fromStdString(std::generic_category().message(EFBIG)));
        EXPECT_EQ(log.inCategory("quorvane.app").size(), 1);
    }
    EXPECT_FALSE(QFile::exists(LoginItem::filePath()));
    EXPECT_FALSE(item.isEnabled());
}

// Only an entry that starts the program as a login item counts as on: one cut short starts nothing.
TEST_F(LoginItemTest, OnlyAWholeEntryCountsAsOn)
{
    const LoginItem item(QStringLiteral("/usr/bin/quorvane"));
    const QByteArray whole = item.entryText().toUtf8();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool enabled;
    };
    const Case cases[] = {
        { "whole", whole, true },
        { "empty", QByteArray(), false },
        { "cut in the Exec line", whole.left(whole.indexOf("--login")), false },
        { "cut after the Exec line", whole.left(whole.indexOf("Icon=")), true },
        { "no group", whole.mid(whole.indexOf('\n') + 1), false },
        { "hidden", whole + "Hidden=true\n", false },
    };
    QDir().mkpath(QFileInfo(LoginItem::filePath()).path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(LoginItem::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(item.isEnabled(), c.enabled);
    }
}

} // namespace
