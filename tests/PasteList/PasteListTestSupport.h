#pragma once

#include "Store/ActionsTestSupport.h"
#include "Store/Favicons/FaviconFiles.h"

#include "Actions/FrontApplicationPaster.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListView.h"
#include "PasteList/PasteListWindowController.h"
#include "PasteboardMonitor/UntakenCopies.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Snippet/Snippet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace PasteListTest {

using namespace ActionsTest;

inline constexpr WindowID editorWindow = 0x2a00007;
inline constexpr quint32 keysymV = 0x76;
inline const FakeKeyEventPoster::Press ctrlV{ keysymV, Qt::ControlModifier };

// A moment `seconds` after a fixed start, so that tests can order records by their dates.
inline QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, Qt::UTC);
}

// The X11 keycodes of the keys the tests press by position (evdev).
inline quint32 digitKeycode(int digit)
{
    return digit == 0 ? 19 : 9 + quint32(digit);
}

// A key press as the X11 platform reports it: the key, the position's keycode (0: none) and the modifiers.
inline QKeyEvent keyPress(
    int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 keycode = 0, const QString& text = QString())
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, keycode, 0, 0, text);
}

// A database, the fakes of the desktop and a paste list over them; the user was typing in `editorWindow`.
class PasteListFixture : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseWriter> db = makeTestDatabase();
    // The asset files the list reads.
    const Persistence* assets = &Persistence::shared();
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeDesktop desktop;
    FakeKeyEventPoster poster;
    KeyboardSimulator keyboard{ poster, workspace };
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys{ grabber };
    FakeAccessibilityProbe probe;
    std::unique_ptr<PermissionHelper> permission;
    // The copies the paster waits for: none until a test watches a recorder.
    UntakenCopies untakenCopies;
    std::unique_ptr<FrontApplicationPaster> paster;
    // The features the keyboard-access window was shown for.
    QList<AccessibilitySource> keyboardAccessWindows;
    QList<QUrl> ownLinks;
    QStringList alerts;
    QTemporaryDir folder;
    std::unique_ptr<PasteListWindowController> controller;

    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        permission = std::make_unique<PermissionHelper>(probe);
        paster = std::make_unique<FrontApplicationPaster>(
            workspace, keyboard, hotKeys, pasteboard, *permission,
            [this](AccessibilitySource source) { keyboardAccessWindows.append(source); }, &untakenCopies);
        workspace.setActiveWindow(editorWindow);
    }

    void TearDown() override
    {
        controller.reset();
        SharedValueStore::shared().reset();
    }

    PasteListWindowController& list()
    {
        if (!controller) {
            controller = std::make_unique<PasteListWindowController>(PasteListServices{ .database = db,
                .persistence = *assets,
                .favicons = FaviconFiles::shared(),
                .pasteboard = pasteboard,
                .workspace = workspace,
                .desktop = desktop,
                .paster = *paster,
                .openOwnLink = [this](const QUrl& link) { ownLinks.append(link); },
                .appIcon = {},
                .artwork = { .database = nullptr,
                    .persistence = *assets,
                    .favicons = std::nullopt,
                    .thumbnailCache = QString() },
                .alert = [this](QWidget*, const QString& message, const QString&) { alerts.append(message); } });
        }
        return *controller;
    }

    // A window of the program the user types in, active before the list shows.
    QWidget editor;

    void activateEditor()
    {
        editor.show();
        editor.activateWindow();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.isActiveWindow(); }));
        workspace.setActiveWindow(editorWindow);
    }

    // Shows the panel over the editor and waits until it is the active window, which the window manager then
    // reports, and the rows it reads on a worker are shown.
    PasteListWindowController& shown()
    {
        activateEditor();
        list().showPanel();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return panel().isActiveWindow(); }));
        workspace.setActiveWindow(static_cast<WindowID>(panel().winId()));
        waitForRows();
        return list();
    }

    // Waits until the rows the last refresh reads on a worker are shown.
    void waitForRows()
    {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !list().isReading(); }));
    }

    // Waits for the paste keystroke, which follows once the window pasted into is active again.
    bool waitForKeystroke()
    {
        return TestSupport::waitUntil([&] { return !poster.posted().empty(); });
    }

    PasteListPanel& panel() { return *list().panel(); }
    PasteListView& view() { return *panel().listView(); }
    QLineEdit& searchField() { return *panel().searchField(); }

    History addHistory(const QString& title, qint64 copied, ContentType type = ContentType::PlainText,
        QList<StoredRow> rows = {}, const HistoryMetadata& metadata = {}, std::optional<qint64> created = std::nullopt)
    {
        if (rows.isEmpty() && type == ContentType::PlainText) {
            rows = { { text, title.toUtf8() } };
        }
        return insertHistory(
            *db, type, title, rows, at(copied), created ? std::optional(at(*created)) : std::nullopt, metadata);
    }

    Snippet addSnippet(const QString& title, const QString& content, qint64 lastUsed,
        SnippetContentType type = SnippetContentType::PlainText, std::optional<QByteArray> rtf = std::nullopt)
    {
        Snippet::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = title;
        draft.content = content;
        draft.contentType = type;
        draft.rtfData = rtf;
        draft.lastUsedAt = at(lastUsed);
        draft.createdAt = at(lastUsed);
        draft.updatedAt = at(lastUsed);
        db->write([&](Database& d) { insertDrafts(d, QList<Snippet::Draft>{ draft }); });
        return *db->read([&](Database& d) {
            return fetchFirst<Snippet>(d,
                Request(Snippet::table())
                    .filter(Snippet::TableColumns::id == SqlValue(UUIDText::lowercase(*draft.id))));
        });
    }

    // The rows' texts, top to bottom.
    QStringList rowTexts()
    {
        QStringList texts;
        PasteListModel& model = *list().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            texts.append(model.index(row).data().toString());
        }
        return texts;
    }

    int selectedRow()
    {
        const QModelIndexList selected = view().selectionModel()->selectedRows();
        return selected.isEmpty() ? -1 : selected.first().row();
    }

    void press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 keycode = 0,
        const QString& typed = QString())
    {
        QKeyEvent event = keyPress(key, modifiers, keycode, typed);
        QApplication::sendEvent(&target, &event);
    }
    void pressDigit(QWidget& target, int digit, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(target, Qt::Key_0 + digit, modifiers, digitKeycode(digit), QString::number(digit));
    }

    // The text written to the pasteboard last, and whether it carried the transient marker.
    std::optional<QString> lastWrittenText()
    {
        if (pasteboard.writes().isEmpty() || pasteboard.writes().last().isEmpty()) {
            return std::nullopt;
        }
        return pasteboard.writes().last().first().string(text);
    }
    bool lastWriteIsTransient()
    {
        return !pasteboard.writes().isEmpty() && !pasteboard.writes().last().isEmpty()
            && pasteboard.writes().last().first().hasType(transient);
    }

    bool isShown() { return list().isWindowLoaded() && panel().isVisible(); }
};

} // namespace PasteListTest
