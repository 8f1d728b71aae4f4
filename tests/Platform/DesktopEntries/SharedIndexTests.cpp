#include "XdgTreeFixture.h"

#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/Workspace/X11Workspace.h"

#include <chrono>
#include <filesystem>

namespace {

using SharedIndexTest = XdgTreeFixture;

// Sets a folder's time of change an hour back, so that only a real change makes it move again.
void settle(const QString& folder)
{
    using namespace std::chrono_literals;
    std::filesystem::last_write_time(
        std::filesystem::path(folder.toStdString()), std::filesystem::file_time_type::clock::now() - 1h);
}

// The workspace and the desktop read one index: an entry edited in place (its folder's time does not move) and
// read again for the desktop, which looks at every file, is the edited one for the workspace too.
TEST_F(SharedIndexTest, WhatTheDesktopReadsTheWorkspaceSeesAndTheOtherWayRound)
{
    const auto index = std::make_shared<DesktopEntryIndex>();
    X11Workspace workspace(index);
    XdgDesktop desktop(index, recordingLauncher());
    const QString id = QStringLiteral("org.example.Editor");
    const QString text = textFile();
    EXPECT_EQ(workspace.applicationName(id), std::nullopt);
    EXPECT_TRUE(desktop.applicationsForFile(text).isEmpty());

    writeApplication(id + QStringLiteral(".desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));
    settle(userApplications());
    EXPECT_EQ(workspace.applicationName(id), QStringLiteral("Editor"));
    EXPECT_EQ(ids(desktop.applicationsForFile(text)), QStringList{ id + QStringLiteral(".desktop") });

    writeApplication(id + QStringLiteral(".desktop"), QStringLiteral("Renamed Editor"), QStringLiteral("text/plain;"));
    ASSERT_EQ(desktop.applicationsForFile(text).value(0).name, QStringLiteral("Renamed Editor"));
    EXPECT_EQ(workspace.applicationName(id), QStringLiteral("Renamed Editor"));
    EXPECT_EQ(workspace.installedApplications().value(0).name, QStringLiteral("Renamed Editor"));

    QFile::remove(userApplications() + u'/' + id + QStringLiteral(".desktop"));
    EXPECT_EQ(workspace.applicationDesktopFile(id), std::nullopt);
    EXPECT_TRUE(desktop.applicationsForFile(text).isEmpty());
}

} // namespace
