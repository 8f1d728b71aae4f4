#include "Platform/DesktopEntries/DesktopEntryIndex.h"
#include "Platform/Workspace/X11Workspace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two applications folders, the user's first, as XDG_DATA_HOME and XDG_DATA_DIRS give them.
class DesktopEntryIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(m_root.path()).mkpath(u"home/applications/kde4"_qs);
        QDir(m_root.path()).mkpath(u"system/applications"_qs);
    }

    QString home() const { return m_root.filePath(u"home/applications"_qs); }
    QString system() const { return m_root.filePath(u"system/applications"_qs); }

    static QString write(const QString& folder, const QString& fileName, const QByteArray& keys)
    {
        QFile file(folder + u'/' + fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\n" + keys);
        return file.fileName();
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(DesktopEntryIndexTest, TheFirstFolderDecidesEachId)
{
    write(system(), u"org.example.Both.desktop"_qs, "Type=Application\nName=System copy\n");
    const QString homeCopy = write(home(), u"org.example.Both.desktop"_qs, "Type=Application\nName=Home copy\n");
    write(system(), u"org.example.Hidden.desktop"_qs, "Type=Application\nName=Hidden\n");
    write(home(), u"org.example.Hidden.desktop"_qs, "Type=Application\nHidden=true\n");
    write(system(), u"org.example.Link.desktop"_qs, "Type=Link\nName=Link\n");
    write(home() + u"/kde4"_qs, u"kate.desktop"_qs, "Type=Application\nName=Kate\n");
    DesktopEntryIndex index({ home(), system() });

    ASSERT_TRUE(index.entry(u"org.example.Both"_qs));
    EXPECT_EQ(index.entry(u"org.example.Both"_qs)->name, u"Home copy"_qs);
    EXPECT_EQ(index.entry(u"org.example.Both"_qs)->path, homeCopy);
    EXPECT_FALSE(index.entry(u"org.example.Hidden"_qs));
    EXPECT_FALSE(index.entry(u"org.example.Link"_qs));
    EXPECT_FALSE(index.entry(u"org.example.Missing"_qs));
    ASSERT_TRUE(index.entry(u"kde4-kate"_qs));
    EXPECT_EQ(index.entry(u"kde4-kate"_qs)->name, u"Kate"_qs);
    EXPECT_EQ(index.entries().size(), 2);
}

TEST_F(DesktopEntryIndexTest, SeesEntriesAddedAndRemovedAfterTheFirstLookup)
{
    DesktopEntryIndex index({ home(), system() });
    EXPECT_FALSE(index.entry(u"org.example.Late"_qs));

    const QString path = write(system(), u"org.example.Late.desktop"_qs, "Type=Application\nName=Late\n");
    ASSERT_TRUE(index.entry(u"org.example.Late"_qs));

    QFile::remove(path);
    EXPECT_FALSE(index.entry(u"org.example.Late"_qs));
}

TEST_F(DesktopEntryIndexTest, ResolvesWindowsToTheirApplications)
{
    write(system(), u"org.example.Editor.desktop"_qs, "Type=Application\nName=Editor\nStartupWMClass=ExEdit\n");
    write(system(), u"org.gnome.gedit.desktop"_qs, "Type=Application\nName=gedit\nIcon=org.gnome.gedit\n");
    write(system(), u"Terminal.desktop"_qs, "Type=Application\nName=Terminal\n");
    write(system(), u"org.example.Tool.desktop"_qs, "Type=Application\nName=Tool\nExec=/bin/sh -c true\n");
    write(system(), u"org.example.Gtk.desktop"_qs, "Type=Application\nName=Gtk App\n");
    DesktopEntryIndex index({ home(), system() });
    const QString shell = QFileInfo(u"/bin/sh"_qs).canonicalFilePath();
    using TestSupport::fakeProcessID;

    struct Case {
        const char* what;
        X11Workspace::WindowIdentity window;
        std::optional<RunningApplication> expected;
    };
    const Case cases[] = {
        { "StartupWMClass", { {}, u"exedit"_qs, u"ExEdit"_qs, fakeProcessID(1), {} },
            RunningApplication{ u"org.example.Editor"_qs, u"Editor"_qs, {}, fakeProcessID(1) } },
        { "last part of the id", { {}, u"gedit"_qs, u"Gedit"_qs, fakeProcessID(2), {} },
            RunningApplication{ u"org.gnome.gedit"_qs, u"gedit"_qs, u"org.gnome.gedit"_qs, fakeProcessID(2) } },
        { "whole id, any case", { {}, u"terminal"_qs, u"TERMINAL"_qs, 0, {} },
            RunningApplication{ u"Terminal"_qs, u"Terminal"_qs, {}, 0 } },
        { "GTK application id first", { u"org.example.Gtk"_qs, u"gedit"_qs, u"Gedit"_qs, fakeProcessID(3), {} },
            RunningApplication{ u"org.example.Gtk"_qs, u"Gtk App"_qs, {}, fakeProcessID(3) } },
        { "unknown GTK id falls back to WM_CLASS",
            { u"org.example.Nope"_qs, u"exedit"_qs, u"ExEdit"_qs, fakeProcessID(4), {} },
            RunningApplication{ u"org.example.Editor"_qs, u"Editor"_qs, {}, fakeProcessID(4) } },
        { "executable", { {}, u"weird"_qs, u"Weird"_qs, fakeProcessID(5), shell },
            RunningApplication{ u"org.example.Tool"_qs, u"Tool"_qs, {}, fakeProcessID(5) } },
        { "nothing matches: the class", { {}, u"unlisted"_qs, u"Unlisted"_qs, fakeProcessID(6), u"/nonexistent/x"_qs },
            RunningApplication{ u"Unlisted"_qs, u"Unlisted"_qs, {}, fakeProcessID(6) } },
        { "only an unknown GTK id", { u"org.example.Nope"_qs, {}, {}, fakeProcessID(7), {} },
            RunningApplication{ u"org.example.Nope"_qs, u"org.example.Nope"_qs, {}, fakeProcessID(7) } },
        { "a window that names nothing", { {}, {}, {}, fakeProcessID(8), {} }, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X11Workspace::applicationForWindow(c.window, index), c.expected) << c.what;
    }
}

TEST_F(DesktopEntryIndexTest, ALinkBackToAnOuterFolderIsFollowedOnce)
{
    write(home(), u"org.example.Top.desktop"_qs, "Type=Application\nName=Top\n");
    write(home() + u"/kde4"_qs, u"kate.desktop"_qs, "Type=Application\nName=Kate\n");
    ASSERT_TRUE(QFile::link(home(), home() + u"/kde4/up"_qs));
    DesktopEntryIndex index({ home(), system() });

    ASSERT_TRUE(index.entry(u"kde4-kate"_qs));
    EXPECT_TRUE(index.entry(u"org.example.Top"_qs));
    EXPECT_EQ(index.entries().size(), 2);
}
