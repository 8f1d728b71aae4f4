/*
 * Tests the workspace pieces of the platform layer, each against temporary folders. IconLookup
 * turns an icon name and size into a file through a theme, its inherited themes, hicolor and loose
 * icons. ApplicationIcon finds icons and encodes them as 128-pixel PNGs on a thread of its own. An
 * X11Workspace with no display answers only from its desktop entries. FakeWorkspace answers with
 * what the test set and records each question. IconThemes writes the index.theme files, and each
 * test then adds the icon files it needs.
 */
#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Platform/Workspace/X11Workspace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Writes a square of the given size filled with one colour, creating its folders first. It always
// saves PNG data, even under a .xpm name. It returns the path so callers can use it in an
// expression.
QString writeImage(const QString& path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Gives the size of decoded PNG data, or an invalid QSize when there is no data.
QSize pngSize(const std::optional<QByteArray>& png)
{
    return png ? QImage::fromData(*png, "PNG").size() : QSize();
}

// An ASSERT in a void function only returns from it, so a file that fails to open leaves the test
// failed and the file unwritten.
void writeText(const QString& path, const QByteArray& text)
{
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Icon themes as the desktop installs them, in two folders of themes (a user's and the system's): "Custom" inherits
// "Base", which inherits nothing; hicolor, which every theme inherits, lies in the system's folder; icons outside any
// theme lie in a loose folder.
class IconThemes {
public:
    // Custom has four directories: fixed at 16, threshold at 48, fixed at 64 with scale 2, and
    // scalable at 48 ranging from 8 to 96. All three index files lie in the system folder, so the
    // user folder holds icons only.
    IconThemes()
    {
        writeText(system() + u"/Custom/index.theme"_qs,
            "[Icon Theme]\nName=Custom\nInherits=Base\n"
            "Directories=16x16/apps,48x48/apps,64x64@2/apps,scalable/apps\n\n"
            "[16x16/apps]\nSize=16\nType=Fixed\n\n"
            "[48x48/apps]\nSize=48\nType=Threshold\n\n"
            "[64x64@2/apps]\nSize=64\nScale=2\nType=Fixed\n\n"
            "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=96\n");
        writeText(system() + u"/Base/index.theme"_qs,
            "[Icon Theme]\nName=Base\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\n");
        writeText(system() + u"/hicolor/index.theme"_qs,
            "[Icon Theme]\nName=Hicolor\nDirectories=24x24/apps\n\n[24x24/apps]\nSize=24\n");
    }

    // Asks for Custom alone, so Base and hicolor are reached only through inheritance. The user's
    // folder of themes is searched before the system's.
    IconLookup lookup() const
    {
        return IconLookup{ .themes = { u"Custom"_qs },
            .themeFolders = { user(), system() },
            .looseFolders = { m_dir.filePath(u"pixmaps"_qs) } };
    }

    QString user() const { return m_dir.filePath(u"user"_qs); }
    QString system() const { return m_dir.filePath(u"system"_qs); }
    QString loose() const { return m_dir.filePath(u"pixmaps"_qs); }

private:
    // Everything the themes hold is removed with this folder when IconThemes is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

// The file of an icon name is the one Qt's icon loader would draw: the theme's nearest size, then the themes it
// inherits, then hicolor, then the loose icons; a theme's folder may lie in several folders of themes.
TEST(IconLookup, FindsTheFileOfTheNearestSizeThroughTheInheritedThemes)
{
    const IconThemes themes;
    const QString custom = themes.system() + u"/Custom"_qs;
    writeImage(custom + u"/16x16/apps/sized.png"_qs, 16);
    writeImage(custom + u"/48x48/apps/sized.png"_qs, 48);
    writeImage(custom + u"/64x64@2/apps/doubled.png"_qs, 128);
    writeImage(custom + u"/16x16/apps/doubled.png"_qs, 16);
    // The lookup only locates files, so an SVG without content is enough here.
    writeText(custom + u"/scalable/apps/drawn.svg"_qs, "<svg/>");
    writeImage(custom + u"/16x16/apps/drawn.png"_qs, 16);
    writeImage(themes.user() + u"/Custom/48x48/apps/users.png"_qs, 48);
    writeImage(themes.system() + u"/Base/32x32/apps/inherited.png"_qs, 32);
    writeImage(themes.system() + u"/hicolor/24x24/apps/fallback.png"_qs, 24);
    writeImage(themes.system() + u"/hicolor/24x24/apps/sized.png"_qs, 24);
    writeImage(themes.loose() + u"/loose.xpm"_qs, 32);
    const IconLookup lookup = themes.lookup();
    // "sized" at 50 and at 128 both give 48, the nearest of 16 and 48, and Custom's own copy wins
    // over hicolor's 24. At 128, "doubled" gives the 64@2 file over the 16 one. 90 lies inside the
    // scalable range of 8 to 96, so "drawn" gives the SVG, while an exact fixed 16 is preferred to
    // it. "users" exists only under the user's Custom folder, and "missing" gives an empty string.
    const struct {
        const char* name;
        int size;
        QString file;
    } cases[] = {
        { "sized", 16, custom + u"/16x16/apps/sized.png"_qs },
        { "sized", 50, custom + u"/48x48/apps/sized.png"_qs },
        { "sized", 128, custom + u"/48x48/apps/sized.png"_qs },
        { "doubled", 128, custom + u"/64x64@2/apps/doubled.png"_qs },
        { "drawn", 90, custom + u"/scalable/apps/drawn.svg"_qs },
        { "drawn", 16, custom + u"/16x16/apps/drawn.png"_qs },
        { "users", 128, themes.user() + u"/Custom/48x48/apps/users.png"_qs },
        { "inherited", 128, themes.system() + u"/Base/32x32/apps/inherited.png"_qs },
        { "fallback", 128, themes.system() + u"/hicolor/24x24/apps/fallback.png"_qs },
        { "loose", 128, themes.loose() + u"/loose.xpm"_qs },
        { "missing", 128, QString() },
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's name and size.
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.size));
        EXPECT_EQ(lookup.file(QString::fromLatin1(c.name), c.size), c.file);
    }
}

// An application's icon is drawn wholly off the interface thread: found through the lookup, read (a scalable one
// drawn at the size asked), drawn and encoded, as on the capture's worker.
TEST(ApplicationIcon, DrawsTheFirstIconNamedThatIsFoundOnAnyThread)
{
    const IconThemes themes;
    const QString custom = themes.system() + u"/Custom"_qs;
    // The square fills its whole 16-pixel view in the colour writeImage uses, so the pixel check
    // below holds for the SVG and the PNGs alike.
    writeText(custom + u"/scalable/apps/drawn.svg"_qs,
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='#0a78c8'/>"
        "</svg>");
    writeImage(custom + u"/48x48/apps/small.png"_qs, 48);
    // This icon lies in a subfolder of the loose folder, so only its absolute path reaches it.
    const QString file = writeImage(themes.loose() + u"/elsewhere/icon.png"_qs, 20);
    const IconLookup lookup = themes.lookup();
    const struct {
        const char* name;
        QStringList iconNames;
        QString file;
    } cases[] = {
        { "theme icon", { u"drawn"_qs }, custom + u"/scalable/apps/drawn.svg"_qs },
        { "stray extension", { u"drawn.svg"_qs }, custom + u"/scalable/apps/drawn.svg"_qs },
        { "absolute file", { file }, file },
        { "first found", { u"missing"_qs, u"small"_qs }, custom + u"/48x48/apps/small.png"_qs },
        { "missing absolute file", { themes.loose() + u"/missing.png"_qs }, QString() },
        { "none", { QString(), u"missing"_qs }, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // iconFile is asked with the last name only: "small" for "first found" and "missing" for
        // "none", which must give an empty string.
        EXPECT_EQ(ApplicationIcon::iconFile(c.iconNames.last(), lookup), c.file);
        std::optional<QByteArray> png;
        // pngData tries the names in order on a plain std::thread, which is joined before any
        // check.
        std::thread([&] { png = ApplicationIcon::pngData(c.iconNames, lookup); }).join();
        if (c.file.isEmpty()) {
            EXPECT_EQ(png, std::nullopt);
            continue;
        }
        ASSERT_TRUE(png);
        const QImage drawn = QImage::fromData(*png, "PNG");
        EXPECT_EQ(drawn.size(), QSize(128, 128));
        // The 20- and 48-pixel sources must be scaled to fill all 128 pixels. If a source were
        // drawn at its own size in a corner, the bottom-right pixel would not carry the fill
        // colour.
        EXPECT_EQ(drawn.pixelColor(127, 127), QColor(10, 120, 200)) << "drawn whole at that size";
    }
}

// Theme icons need the icon theme of a real platform; the X11 workspace test covers them.
TEST(ApplicationIcon, FindsIconFilesAndDrawsThemAt128Pixels)
{
    QTemporaryDir dir;
    const QString file = writeImage(dir.filePath(u"small.png"_qs), 16);

    // A 16-pixel file given by absolute path comes back scaled to 128.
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
    // The index reads only this temporary folder, so the entry's id is its file name without
    // ".desktop".
    X11Workspace workspace(std::make_shared<DesktopEntryIndex>(QStringList{ dir.path() }));

    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    EXPECT_TRUE(workspace.runningApplications().isEmpty());
    EXPECT_EQ(workspace.applicationName(u"org.example.App"_qs), u"Example"_qs);
    EXPECT_EQ(workspace.applicationDesktopFile(u"org.example.App"_qs), file.fileName());
    EXPECT_EQ(workspace.applicationName(u"org.example.Other"_qs), std::nullopt);
    EXPECT_TRUE(workspace.applicationIcon(u"org.example.App"_qs).isNull());
    EXPECT_EQ(workspace.activeWindow(), std::nullopt);
    // 42 is an arbitrary window id. It can be neither activated nor active here.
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
    // The empty third field leaves this application without an icon name, so its icon must come
    // from the desktop entry.
    const RunningApplication front{ u"org.example.App"_qs, u"Example"_qs, {}, TestSupport::fakeProcessID(1) };
    FakeWorkspace workspace;
    workspace.addDesktopEntry(entry);
    workspace.setFrontmostApplication(front);

    EXPECT_EQ(workspace.frontmostApplication(), front);
    EXPECT_EQ(workspace.applicationName(u"org.example.App"_qs), u"Example"_qs);
    // iconPNGDrawing returns a callable, which is called at once here. It draws the 32-pixel icon
    // at 128.
    EXPECT_EQ(pngSize(workspace.iconPNGDrawing(front)()), QSize(128, 128));
    // Each question is recorded by name with its application id, in the order asked.
    EXPECT_EQ(workspace.calls(),
        (QStringList{
            u"frontmostApplication"_qs, u"applicationName org.example.App"_qs, u"iconPNGDrawing org.example.App"_qs }));
    // The drawing ran on this thread, since it was called here.
    EXPECT_EQ(workspace.iconDrawingThreads(), QList<QThread*>{ QThread::currentThread() });
}
