#include "XdgTreeFixture.h"

#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/Workspace/X11Workspace.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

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

// The desktop's look-ups run on workers while the workspace asks on the main thread and entries are added, so
// the shared index is read again meanwhile: every answer is whole, before or after an addition.
TEST_F(SharedIndexTest, LookUpsOnWorkersAndOnTheMainThreadShareTheIndex)
{
    const auto index = std::make_shared<DesktopEntryIndex>();
    X11Workspace workspace(index);
    XdgDesktop desktop(index, recordingLauncher());
    const QString id = QStringLiteral("org.example.Editor");
    const QString text = textFile();
    writeApplication(id + QStringLiteral(".desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));

    std::atomic<bool> stop = false;
    std::atomic<int> answers = 0;
    std::atomic<int> withoutTheEditor = 0;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 3; ++worker) {
        workers.emplace_back([&] {
            while (!stop) {
                if (!ids(desktop.applicationsForFile(text)).contains(id + QStringLiteral(".desktop"))) {
                    ++withoutTheEditor;
                }
                ++answers;
            }
        });
    }
    for (int added = 0; added < 40 || answers < 40; ++added) {
        writeApplication(QStringLiteral("org.example.Extra%1.desktop").arg(added), QStringLiteral("Extra"),
            QStringLiteral("text/plain;"));
        EXPECT_EQ(workspace.applicationName(id), QStringLiteral("Editor"));
    }
    stop = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(withoutTheEditor, 0);
}

} // namespace
