// The paste stack on a real X server: another program copies while the stack is open.
#include "Actions/FrontApplicationPaster.h"
#include "Database/DatabaseQueue.h"
#include "ImageFixtures.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/EnrichmentFollowUps.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/LinkMetadata/FakeLinkMetadataProvider.h"
#include "Platform/Pasteboard/X11Pasteboard.h"
#include "Platform/TextRecognition/TesseractTextRecognizer.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace {

using namespace std::chrono_literals;

QImage textImage(const QString& text)
{
    QImage image(900, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(56);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(30, 95, text);
    return image;
}

// Copies as another program would; xclip keeps serving the selection from the background.
bool copyWithXclip(const QString& target, const QByteArray& bytes)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target });
    if (!xclip.waitForStarted()) {
        return false;
    }
    xclip.write(bytes);
    xclip.closeWriteChannel();
    return TestSupport::waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 10s) && xclip.exitCode() == 0;
}

// The stack as the program makes it, over the real clipboard and workspace of the X server the test runs on.
class PasteStackX11 : public ::testing::Test {
protected:
    X11Pasteboard pasteboard;
    X11Workspace workspace;
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys{ grabber };
    FakeKeyEventPoster poster;
    KeyboardSimulator keyboard{ poster, workspace };
    FakeAccessibilityProbe accessibility;
    TesseractTextRecognizer recognizer;
    FakeLinkMetadataProvider links;
    EnrichmentFollowUps followUps{ recognizer, links, Persistence::shared(), FaviconFiles::shared() };
    FakeDesktop desktop;
    PermissionHelper permission{ accessibility };
    FrontApplicationPaster paster{ workspace, keyboard, hotKeys, pasteboard, permission, {} };
    PasteStackWindowController stack{ PasteStackServices{ .database = InMemoryDatabase::shared().database(),
        .persistence = Persistence::shared(),
        .favicons = FaviconFiles::shared(),
        .pasteboard = pasteboard,
        .workspace = workspace,
        .desktop = desktop,
        .hotKeys = hotKeys,
        .paster = paster,
        .permission = permission,
        .askForKeyboardAccess = [] {},
        .followUps = &followUps } };

    static QList<History> stackHistories()
    {
        return InMemoryDatabase::shared().database()->read(
            [](Database& db) { return fetchAll<History>(db, Request(History::table())); });
    }
};

TEST_F(PasteStackX11, ACopyMadeWhileTheStackIsOpenGetsItsRecognisedTextInTheStacksDatabase)
{
    SharedValueStore::shared().set(extractTextFromImagesKey, true);
    stack.showPanel();
    ASSERT_TRUE(
        copyWithXclip(QStringLiteral("image/png"), ImageFixtures::pngBytes(textImage(QStringLiteral("Stack 2031")))));

    QString recognised;
    const bool found = TestSupport::waitUntil(
        [&] {
            const auto images = InMemoryDatabase::shared().database()->read([](Database& db) {
                return fetchAll<History>(db,
                    Request(History::table())
                        .filter(History::TableColumns::contentType == SqlValue(qint64(ContentType::Image))));
            });
            recognised = images.isEmpty() ? QString() : images.first().textContent;
            return !recognised.isEmpty();
        },
        30s);
    stack.closePanel();
    ASSERT_TRUE(found) << "no recognised text reached the stack's history";
    EXPECT_EQ(recognised.simplified().toLower(), QStringLiteral("stack 2031"));
}

// A password manager's copy made while the stack is open is not collected, whatever the manager does with its
// marker's own data: it answers it too late, refuses it, or lists it after many formats of its own or past the
// thousand targets a reading looks at. The list it offers names the marker, and nothing of the copy is read.
TEST_F(PasteStackX11, APasswordManagersCopyIsNotCollected)
{
    stack.showPanel();
    const char* const ways[] = { "late", "refused", "64", "1000" };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const qint64 before = pasteboard.changeCount();
        QProcess owner;
        owner.start(QStringLiteral(QUORVANE_X11_TEST_CLIENT), { QStringLiteral("--secret"), QLatin1String(way) });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return owner.canReadLine(); }, 20s));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return pasteboard.changeCount() > before; }));
        // The stack's capture of that copy is over.
        const qint64 copied = pasteboard.changeCount();
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] { return stack.monitor().changeCount >= copied && !stack.monitor().isCapturing(); }, 15s));
        QByteArrayList requested;
        for (const QByteArray& line : owner.readAllStandardOutput().split('\n')) {
            if (line.startsWith("requested ")) {
                requested.append(line.mid(10));
            }
        }
        EXPECT_EQ(requested, QByteArrayList{ "TARGETS" });
        QStringList titles;
        for (const History& history : stackHistories()) {
            titles.append(history.title);
        }
        EXPECT_FALSE(titles.contains(QStringLiteral("kept secret")));
        const qint64 held = pasteboard.changeCount();
        owner.kill();
        owner.waitForFinished();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return pasteboard.changeCount() > held; }));
    }
    stack.closePanel();
}

} // namespace
