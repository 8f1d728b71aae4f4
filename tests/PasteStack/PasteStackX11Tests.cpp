// The paste stack on a real X server: another program copies while the stack is open.
#include "Actions/FrontApplicationPaster.h"
#include "Database/DatabaseQueue.h"
#include "ImageFixtures.h"
#include "PasteStack/PasteStackWindowController.h"
#include "PasteboardMonitor/EnrichmentFollowUps.h"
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

TEST(PasteStackX11, ACopyMadeWhileTheStackIsOpenGetsItsRecognisedTextInTheStacksDatabase)
{
    SharedValueStore::shared().set(extractTextFromImagesKey, true);
    X11Pasteboard pasteboard;
    X11Workspace workspace;
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys(grabber);
    FakeKeyEventPoster poster;
    KeyboardSimulator keyboard(poster, workspace);
    FakeAccessibilityProbe accessibility;
    TesseractTextRecognizer recognizer;
    FakeLinkMetadataProvider links;
    EnrichmentFollowUps followUps(recognizer, links, Persistence::shared(), FaviconFiles::shared());
    FakeDesktop desktop;
    PermissionHelper permission(accessibility);
    FrontApplicationPaster paster(workspace, keyboard, hotKeys, pasteboard, permission, {});
    PasteStackWindowController stack(PasteStackServices{ .database = InMemoryDatabase::shared().database(),
        .persistence = Persistence::shared(),
        .favicons = FaviconFiles::shared(),
        .pasteboard = pasteboard,
        .workspace = workspace,
        .desktop = desktop,
        .hotKeys = hotKeys,
        .paster = paster,
        .permission = permission,
        .askForKeyboardAccess = [] {},
        .followUps = &followUps });

    stack.showPanel();
    ASSERT_TRUE(
        copyWithXclip(QStringLiteral("image/png"), ImageFixtures::pngBytes(textImage(QStringLiteral("Stack 2031")))));

    const auto stackDatabase = InMemoryDatabase::shared().database();
    QString recognised;
    const bool found = TestSupport::waitUntil(
        [&] {
            const auto images = stackDatabase->read([](Database& db) {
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

} // namespace
