// Every window's paste of stored histories: read on a worker, then pasted with what was read, unless a later paste
// came first.
#include "Store/ActionsTestSupport.h"

#include "Actions/HistoryPaste.h"
#include "ImageFixtures.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"

#include <gtest/gtest.h>

using namespace ActionsTest;

namespace {

class HistoryPasteTest : public HistoriesFixture {
protected:
    std::shared_ptr<RefusingDatabase> refusing = RefusingDatabase::open();
    GatedPersistence assets;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeKeyEventPoster poster;
    KeyboardSimulator keyboard{ poster, workspace };
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys{ grabber };
    FakeAccessibilityProbe probe;
    PermissionHelper permission{ probe };
    FrontApplicationPaster paster{ workspace, keyboard, hotKeys, pasteboard, permission, {} };

    struct Ending {
        PasteOutcome outcome;
        QList<QUuid> written;
    };
    QList<Ending> endings;

    void paste(const QList<History>& histories, bool plainText = false)
    {
        pasteHistories(paster, AccessibilitySource::PasteList, std::nullopt, refusing, pasteboard,
            pasteboardItemsRead(histories, plainText, assets),
            [this](PasteOutcome outcome, const QList<History>& written) {
                endings.append({ outcome, historyIDs(written) });
            });
    }

    bool waitForEndings(qsizetype count)
    {
        return TestSupport::waitUntil([&] { return endings.size() == count; });
    }
};

} // namespace

TEST_F(HistoryPasteTest, AnImageKeptAsAFileIsReadOnAWorkerAndPastedAsRead)
{
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    const History image = insertHistory(*refusing, ContentType::Image, QString(), { { png, pngData, 0, true } });
    refusing->countReadsFromNow();
    assets.shut();

    paste({ image });
    ASSERT_TRUE(assets.waitForRead());
    EXPECT_TRUE(pasteboard.writes().isEmpty()) << "nothing is written before the read ends";
    EXPECT_TRUE(poster.posted().empty());
    assets.open();

    ASSERT_TRUE(waitForEndings(1));
    EXPECT_EQ(endings.first().outcome, PasteOutcome::Pasted);
    EXPECT_EQ(endings.first().written, QList<QUuid>{ image.id });
    ASSERT_EQ(pasteboard.writes().size(), 1);
    EXPECT_EQ(pasteboard.writes().first().first().data(png).value_or(QByteArray()), pngData);
    EXPECT_TRUE(pasteboard.writes().first().first().hasType(transient));
    EXPECT_EQ(poster.posted().size(), 1u);
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
    EXPECT_FALSE(assets.readOnMainThread());
}

TEST_F(HistoryPasteTest, APasteAskedForWhileAReadRunsReplacesIt)
{
    const History image = insertHistory(
        *refusing, ContentType::Image, QString(), { { png, ImageFixtures::pngBytes(40, 30), 0, true } });
    assets.shut();
    paste({ image });
    ASSERT_TRUE(assets.waitForRead());

    bool later = false;
    paster.paste(AccessibilitySource::PasteList, std::nullopt, [&] {
        PasteboardItemData item;
        item.setString(text, QStringLiteral("later"));
        later = pasteboard.writeItems({ item });
        return later;
    });
    assets.open();

    ASSERT_TRUE(waitForEndings(1));
    EXPECT_EQ(endings.first().outcome, PasteOutcome::Superseded);
    EXPECT_TRUE(endings.first().written.isEmpty());
    ASSERT_TRUE(later);
    ASSERT_EQ(pasteboard.writes().size(), 1) << "the replaced read writes nothing";
    EXPECT_EQ(pasteboard.writes().last().first().string(text), "later");
    EXPECT_EQ(poster.posted().size(), 1u);
}

TEST_F(HistoryPasteTest, WithNothingToWriteNothingIsWrittenOrTyped)
{
    const History image
        = insertHistory(*refusing, ContentType::Image, QString(), { { png, ImageFixtures::pngBytes(4, 4) } });
    const History deleted = insertHistory(*refusing, ContentType::PlainText, "gone", { { text, "gone" } });
    deleteHistoriesIgnoringErrors(*refusing, QList<History>{ deleted }, assets, FaviconFiles::shared());
    const struct {
        const char* name;
        QList<History> histories;
        bool plainText;
    } cases[] = {
        { "an image as plain text", { image }, true },
        { "a history deleted meanwhile", { deleted }, false },
        { "nothing", {}, false },
    };
    for (const auto& c : cases) {
        endings.clear();
        paste(c.histories, c.plainText);
        ASSERT_TRUE(waitForEndings(1)) << c.name;
        EXPECT_EQ(endings.first().outcome, PasteOutcome::NothingWritten) << c.name;
    }
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(poster.posted().empty());
}
