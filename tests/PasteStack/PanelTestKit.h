#pragma once

// Fakes and records shared by the tests of the paste stack and of the recent-histories panel.
#include "Actions/FrontApplicationPaster.h"
#include "Database/DatabaseQueue.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "PasteStack/PasteStackWindowController.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/KeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "TestSupport.h"

#include "ContextClicks.h"
#include "HistoryPanel/HistoryPanelList.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "TestSupport.h"
#include "Widgets/MouseSelectionTableView.h"

#include <QDateTime>

#include <functional>

#include <optional>
#include <vector>

namespace PanelTestKit {

inline constexpr quint32 keysymV = 0x76;
inline const FakeHotKeyGrabber::Key ctrlV{ keysymV, Qt::ControlModifier };

// Records each posted key press and whether Ctrl+V was grabbed at that moment: our own Ctrl+V must go out
// while the grab is let go, or it would come back to us.
class RecordingPoster final : public KeyEventPoster {
public:
    struct Press {
        quint32 keysym;
        Qt::KeyboardModifiers modifiers;
        bool ctrlVGrabbed;
    };

    explicit RecordingPoster(const FakeHotKeyGrabber& grabber)
        : m_grabber(grabber)
    {
    }

    bool postKeyPress(quint32 keysym, Qt::KeyboardModifiers modifiers) override
    {
        const std::vector<FakeHotKeyGrabber::Key> grabbed = m_grabber.grabbed();
        m_posted.push_back({ keysym, modifiers, std::find(grabbed.begin(), grabbed.end(), ctrlV) != grabbed.end() });
        return true;
    }

    const std::vector<Press>& posted() const { return m_posted; }
    std::size_t pastes() const
    {
        return static_cast<std::size_t>(std::count_if(m_posted.begin(), m_posted.end(), [](const Press& press) {
            return press.keysym == keysymV && press.modifiers.testFlag(Qt::ControlModifier);
        }));
    }
    void clear() { m_posted.clear(); }

private:
    const FakeHotKeyGrabber& m_grabber;
    std::vector<Press> m_posted;
};

// The desktop a panel works in: the clipboard, the windows, the hot keys and the keyboard, all fakes, and
// the program's paster over them.
struct PanelFakes {
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeDesktop desktop;
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys{ grabber };
    RecordingPoster poster{ grabber };
    KeyboardSimulator keyboard{ poster, workspace };
    FakeAccessibilityProbe probe;
    PermissionHelper permission{ probe };
    // The features the keyboard-access window was shown for.
    QList<AccessibilitySource> keyboardAccessRequests;
    FrontApplicationPaster paster{ workspace, keyboard, hotKeys, pasteboard, permission,
        [this](AccessibilitySource source) { keyboardAccessRequests.append(source); } };

    PanelFakes()
    {
        workspace.setFrontmostApplication(RunningApplication{
            QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, TestSupport::fakeProcessID(1) });
    }

    void copyText(const QString& text)
    {
        PasteboardItemData item;
        item.setString(QString(PasteboardType::string), text);
        pasteboard.setContent({ item });
    }

    // The text the last write put on the clipboard; none when nothing was written.
    std::optional<QString> writtenText() const
    {
        if (pasteboard.writes().isEmpty() || pasteboard.writes().last().isEmpty()) {
            return std::nullopt;
        }
        return pasteboard.writes().last().first().string(QString(PasteboardType::string));
    }
};

// The paste stack's services over the fakes, with the program's in-memory database and asset files unless others
// are given; keyboard-access requests are recorded.
inline PasteStackServices pasteStackServices(PanelFakes& fakes, std::shared_ptr<DatabaseWriter> database = nullptr,
    const Persistence& persistence = Persistence::shared())
{
    return PasteStackServices{ .database = database ? std::move(database) : InMemoryDatabase::shared().database(),
        .persistence = persistence,
        .favicons = FaviconFiles::shared(),
        .pasteboard = fakes.pasteboard,
        .workspace = fakes.workspace,
        .desktop = fakes.desktop,
        .hotKeys = fakes.hotKeys,
        .paster = fakes.paster,
        .permission = fakes.permission,
        .askForKeyboardAccess = [&fakes] { fakes.keyboardAccessRequests.append(AccessibilitySource::PasteStack); } };
}

// A history stored directly, with its rows: plain text has one string row, an image one PNG row.
inline History storeHistory(DatabaseWriter& database, const QString& title, ContentType type, const QDateTime& copiedAt,
    const QList<std::pair<QString, QByteArray>>& rows = {}, const HistoryMetadata& metadata = {})
{
    History::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = title;
    draft.hash = draft.id->toString();
    draft.contentType = type;
    draft.metadata = metadata;
    draft.copiedAt = copiedAt;
    draft.createdAt = copiedAt;
    QList<PasteboardItem::Draft> items;
    QList<std::pair<QString, QByteArray>> stored = rows;
    if (stored.isEmpty() && !title.isEmpty()) {
        stored.append({ QString(PasteboardType::string), title.toUtf8() });
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        PasteboardItem::Draft item;
        item.id = QUuid::createUuid();
        item.historyID = *draft.id;
        item.type = stored[i].first;
        item.data = stored[i].second;
        item.index = i;
        items.append(item);
    }
    database.write([&](Database& db) {
        insertDrafts(db, QList<History::Draft>{ draft });
        insertDrafts(db, items);
    });
    return *database.read([&](Database& db) { return fetchFirst<History>(db, History::byID(*draft.id)); });
}

inline void deleteAllHistories(DatabaseWriter& database)
{
    database.write([](Database& db) { db.execute(QStringLiteral("DELETE FROM histories")); });
}

// Right-clicks the row of a panel's list, lets `meanwhile` change the rows while the menu shows (it answers whether
// the list shows the change yet), then picks the menu's item of that title. False when a step could not be done.
inline bool chooseWhileRowsChange(
    HistoryPanelList& list, int row, const std::function<std::function<bool()>()>& meanwhile, HistoryVerb item)
{
    MouseSelectionTableView& table = list.table();
    TestSupport::rightClick(table, table.visualRect(list.model().index(row)).center());
    QMenu* menu = TestSupport::openMenu();
    if (!menu) {
        return false;
    }
    const std::function<bool()> shown = meanwhile();
    return TestSupport::waitUntil(shown) && TestSupport::chooseMenuItem(*menu, historyVerbTitle(item));
}

} // namespace PanelTestKit
