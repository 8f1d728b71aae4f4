// Runs on a private session bus (see run-x11.sh): a stand-in file manager answers on a second connection.
#include "TestSupport.h"

#include "Platform/Desktop/XdgDesktop.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shownItems;
    QStringList startupIds;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        shownItems.append(uris);
        startupIds.append(startupId);
    }
};

namespace {

class RevealOverDBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs a session bus";
        const QStringList activatable = QDBusConnection::sessionBus().interface()->activatableServiceNames();
        if (activatable.contains(fileManagerService)) {
            GTEST_SKIP() << "a real file manager could be started on this bus";
        }
    }

    XdgDesktop::Launcher launcher()
    {
        return XdgDesktop::Launcher{ [](const QString&, const QStringList&) { return false; },
            [this](const QUrl& url) {
                openedURLs.append(url);
                return true;
            } };
    }

    QList<QUrl> openedURLs;
};

TEST_F(RevealOverDBusTest, AskTheFileManagerToShowEveryItem)
{
    QDBusConnection fileManagerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fm"));
    StandInFileManager fileManager;
    ASSERT_TRUE(fileManagerBus.registerObject(
        QStringLiteral("/org/freedesktop/FileManager1"), &fileManager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(fileManagerBus.registerService(fileManagerService));

    XdgDesktop desktop(launcher());
    EXPECT_TRUE(desktop.revealInFileManager({ QStringLiteral("/d/a.txt"), QStringLiteral("/d/two words #1.txt") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !fileManager.shownItems.isEmpty(); }));
    EXPECT_EQ(fileManager.shownItems.first(),
        (QStringList{ QStringLiteral("file:///d/a.txt"), QStringLiteral("file:///d/two%20words%20%231.txt") }));
    EXPECT_EQ(fileManager.startupIds, QStringList{ QString() });
    TestSupport::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(openedURLs.isEmpty());

    fileManagerBus.unregisterService(fileManagerService);
    QDBusConnection::disconnectFromBus(QStringLiteral("fm"));
}

TEST_F(RevealOverDBusTest, WithoutAFileManagerTheFirstItemsFolderOpens)
{
    XdgDesktop desktop(launcher());
    EXPECT_TRUE(desktop.revealInFileManager({ QStringLiteral("/d/sub/a.txt"), QStringLiteral("/e/b.txt") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !openedURLs.isEmpty(); }));
    EXPECT_EQ(openedURLs, QList<QUrl>{ QUrl::fromLocalFile(QStringLiteral("/d/sub")) });
}

} // namespace

#include "RevealOverDBusTests.moc"
