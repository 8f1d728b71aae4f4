#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Platform/Workspace/X11Workspace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeImage(const QString& path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QSize pngSize(const std::optional<QByteArray>& png)
{
    return png ? QImage::fromData(*png, "PNG").size() : QSize();
}

} // namespace

// Theme icons need the icon theme of a real platform; the X11 workspace test covers them.
TEST(ApplicationIcon, FindsIconFilesAndDrawsThemAt128Pixels)
{
    QTemporaryDir dir;
    const QString file = writeImage(dir.filePath(u"small.png"_qs), 16);

    EXPECT_EQ(pngSize(ApplicationIcon::pngData(ApplicationIcon::fromIconName(file))), QSize(128, 128));
    EXPECT_TRUE(ApplicationIcon::fromIconName(dir.filePath(u"missing.png"_qs)).isNull());
    EXPECT_TRUE(ApplicationIcon::fromIconName(u"no-such-icon-anywhere"_qs).isNull());
    EXPECT_EQ(ApplicationIcon::pngData(QIcon()), std::nullopt);
}

TEST(X11Workspace, WithoutADisplayKnowsNoWindowsButItsDesktopEntries)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"org.example.App.desktop"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Example\n");
    file.close();
    X11Workspace workspace(std::make_shared<DesktopEntryIndex>(QStringList{ dir.path() }));

    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    EXPECT_TRUE(workspace.runningApplications().isEmpty());
    EXPECT_EQ(workspace.applicationName(u"org.example.App"_qs), u"Example"_qs);
    EXPECT_EQ(workspace.applicationDesktopFile(u"org.example.App"_qs), file.fileName());
    EXPECT_EQ(workspace.applicationName(u"org.example.Other"_qs), std::nullopt);
    EXPECT_TRUE(workspace.applicationIcon(u"org.example.App"_qs).isNull());
    EXPECT_EQ(workspace.iconPNGData(u"org.example.App"_qs), std::nullopt);
    EXPECT_EQ(workspace.activeWindow(), std::nullopt);
    EXPECT_FALSE(workspace.activateWindow(42));
    EXPECT_FALSE(workspace.isActiveWindow(42));
}

TEST(FakeWorkspace, AnswersFromWhatTheTestSetAndRecordsTheQuestions)
{
    QTemporaryDir dir;
    DesktopEntry entry;
    entry.id = u"org.example.App"_qs;
    entry.name = u"Example"_qs;
    entry.icon = writeImage(dir.filePath(u"icon.png"_qs), 32);
    const RunningApplication front{ u"org.example.App"_qs, u"Example"_qs, {}, TestSupport::fakeProcessID(1) };
    FakeWorkspace workspace;
    workspace.addDesktopEntry(entry);
    workspace.setFrontmostApplication(front);

    EXPECT_EQ(workspace.frontmostApplication(), front);
    EXPECT_EQ(workspace.applicationName(u"org.example.App"_qs), u"Example"_qs);
    EXPECT_EQ(pngSize(workspace.iconPNGData(front)), QSize(128, 128));
    EXPECT_EQ(workspace.iconPNGData(u"org.example.Unknown"_qs), std::nullopt);
    EXPECT_EQ(workspace.calls(),
        (QStringList{ u"frontmostApplication"_qs, u"applicationName org.example.App"_qs,
            u"iconPNGData org.example.App"_qs, u"iconPNGData org.example.Unknown"_qs }));
}
