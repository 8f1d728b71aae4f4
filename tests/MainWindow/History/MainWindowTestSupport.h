#pragma once

#include "Store/ActionsTestSupport.h"

#include "Actions/FrontApplicationPaster.h"
#include "Core/BackgroundPool.h"
#include "Core/NotificationCenter.h"
#include "Database/Connection.h"
#include "Database/DatabaseError.h"
#include "Database/SerializedConnection.h"
#include "MainWindow/History/HistoryListInteraction.h"
#include "MainWindow/History/HistoryListMenus.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/History/HistoryListTargets.h"
#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/History/SaveFileChooser.h"
#include "MainWindow/MainWindowServices.h"
#include "MainWindow/Sidebar/SelectedList.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Pasteboard/MimeDataPasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/App/App.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/Schema/StoreSchema.h"
#include "Widgets/ActionTargets.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <atomic>

#include <deque>
#include <memory>

namespace MainWindowTest {

using ActionsTest::RefusingDatabase;

// A save dialog that answers what the test queued (an empty path: cancelled), recording what it was offered.
class ScriptedFileChooser final : public SaveFileChooser {
public:
    struct Offer {
        QString proposedName;
        QString directory;
    };

    void answerWith(const QString& path) { m_answers.push_back(path); }
    const QList<Offer>& offers() const { return m_offers; }

    void chooseSaveFile(QWidget*, const QString& proposedName, const QString& directory,
        std::function<void(const QString&)> done) override
    {
        m_offers.append({ proposedName, directory });
        const QString answer = m_answers.empty() ? QString() : m_answers.front();
        if (!m_answers.empty()) {
            m_answers.pop_front();
        }
        done(answer);
    }

private:
    std::deque<QString> m_answers;
    QList<Offer> m_offers;
};

struct Alert {
    QString message;
    QString informativeText;
};

// The histories of a database of their own, the fakes every action reaches, and what they recorded. The main
// window starts shown (its flag true), on the All filter, in the order of copy.
class MainWindowFixture : public ActionsTest::HistoriesFixture {
protected:
    FakePasteboard pasteboard;
    FakeDesktop desktop;
    // The window's channel of selection requests, for the lists made without a window.
    NotificationCenter requests;
    FakeWorkspace workspace;
    FakeKeyEventPoster poster;
    FakeAccessibilityProbe probe;
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys{ grabber };
    ScriptedFileChooser chooser;
    QList<Alert> alerts;
    QList<QList<PasteboardItemData>> drops;
    bool dropsRecorded = true;
    // The desktop's thumbnail folder the list reads; none unless a test sets it.
    QString desktopThumbnails;
    // Where the list reads asset files; a test may set its own before the list is made.
    const Persistence* assets = &Persistence::shared();
    // The copies the list's Copy waits for; none unless a test sets them before the list is made.
    UntakenCopies* untakenCopies = nullptr;

    void SetUp() override
    {
        ActionsTest::HistoriesFixture::SetUp();
        SharedValueStore::shared().reset();
        Shared<bool>(isMainWindowVisibleKey).set(true);
        probe.setTrusted(true);
    }

    ActionAlert recordAlert()
    {
        return [this](QWidget*, const QString& message, const QString& informative) {
            alerts.append({ message, informative });
        };
    }

    // Records what the capture would read of each drop.
    std::function<bool(const QMimeData&)> recordDrop()
    {
        return [this](const QMimeData& dropped) {
            drops.append(MimeDataPasteboard(dropped).items());
            return dropsRecorded;
        };
    }

    HistoryListServices historyServices()
    {
        return HistoryListServices{ .database = db,
            .persistence = *assets,
            .favicons = FaviconFiles::shared(),
            .pasteboard = pasteboard,
            .desktop = desktop,
            .fileChooser = &chooser,
            .desktopThumbnails = desktopThumbnails,
            .alert = recordAlert(),
            .captureDrop = recordDrop(),
            .requests = &requests,
            .untakenCopies = untakenCopies };
    }

    // What the program hands the main window, with Paste going through a paster over the fake keyboard.
    MainWindowServices mainWindowServices()
    {
        if (!paster) {
            keyboard = std::make_unique<KeyboardSimulator>(poster, workspace);
            permission = std::make_unique<PermissionHelper>(probe);
            paster = std::make_unique<FrontApplicationPaster>(
                workspace, *keyboard, hotKeys, pasteboard, *permission, [](AccessibilitySource) {});
        }
        return MainWindowServices{ .list = historyServices(), .workspace = &workspace, .paster = paster.get() };
    }

    // A file history of a new file named so, which the desktop opens with these applications, copied `seconds`
    // after the others' base time; its entry counts the file.
    History addFileOpenedWith(
        DatabaseWriter& database, const QString& name, const QList<DesktopApplication>& applications, int seconds = 0)
    {
        const QUrl file = makeFile(name);
        desktop.setApplicationsForFile(file.toLocalFile(), applications);
        HistoryMetadata metadata;
        metadata.files = QStringList{ file.toLocalFile() };
        return ActionsTest::insertHistory(database, ContentType::File, name, { ActionsTest::fileRow(file) },
            QDateTime::fromSecsSinceEpoch(1'000'000 + seconds, Qt::UTC), std::nullopt, metadata);
    }

    // Histories "h0" (copied last) to "h<count - 1>", plain text, one row each.
    QList<History> addTexts(int count, const QString& prefix = QStringLiteral("h"))
    {
        QList<History> histories;
        for (int i = count - 1; i >= 0; --i) {
            histories.prepend(ActionsTest::insertHistory(*db, ContentType::PlainText, prefix + QString::number(i),
                { { ActionsTest::text, (prefix + QString::number(i)).toUtf8() } },
                QDateTime::fromSecsSinceEpoch(1'000'000 + (count - i) * 10, Qt::UTC)));
        }
        return histories;
    }

    // Waits until the list shows exactly `count` rows (its query is answered on a worker thread).
    static bool waitForRows(const HistoryListViewController& list, int count)
    {
        return TestSupport::waitUntil([&] { return list.model()->rowCount() == count; });
    }

    // Waits until the pasteboard has been written `count` times: the list's copies are read on a worker.
    bool waitForWrites(int count)
    {
        return TestSupport::waitUntil([&] { return pasteboard.writes().size() == count; });
    }

    // Lets the thread pool's work end and delivers its results to the main thread.
    static void finishBackgroundWork()
    {
        BackgroundPool::shared().waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Waits until every listed row's content has arrived.
    static bool waitForContent(const HistoryListViewController& list, int row)
    {
        return TestSupport::waitUntil([&] { return list.model()->rowContent(row) != nullptr; });
    }

    // The history list over these services, shown, made on first use.
    HistoryListViewController& list()
    {
        if (!m_list) {
            m_selectedList = std::make_unique<SelectedList>(db);
            m_list = std::make_unique<HistoryListViewController>(historyServices(), *m_selectedList);
            m_list->resize(640, 400);
            m_list->show();
        }
        return *m_list;
    }

    void TearDown() override
    {
        // The look-ups on the thread pool ask the fake desktop: none may outlive it, nor wait for a test that ended.
        desktop.releaseLookUps();
        BackgroundPool::shared().waitForDone();
        m_list.reset();
        m_selectedList.reset();
    }

    std::unique_ptr<SelectedList> m_selectedList;
    std::unique_ptr<HistoryListViewController> m_list;
    std::unique_ptr<KeyboardSimulator> keyboard;
    std::unique_ptr<PermissionHelper> permission;
    std::unique_ptr<FrontApplicationPaster> paster;
};

// The history list over a RefusingDatabase of its own, with Edit offered.
class RefusingListFixture : public MainWindowFixture {
protected:
    std::shared_ptr<RefusingDatabase> refusing = RefusingDatabase::open();
    std::unique_ptr<SelectedList> selectedList;
    std::unique_ptr<HistoryListViewController> view;

    HistoryListViewController& refusingList()
    {
        if (!view) {
            HistoryListServices services = historyServices();
            services.database = refusing;
            services.edit = [](const History&) {};
            selectedList = std::make_unique<SelectedList>(refusing);
            view = std::make_unique<HistoryListViewController>(services, *selectedList);
            view->resize(640, 400);
            view->show();
        }
        return *view;
    }

    void TearDown() override
    {
        view.reset();
        selectedList.reset();
        MainWindowFixture::TearDown();
    }

    void select(const QList<QUuid>& ids)
    {
        QItemSelection selection;
        for (const QUuid& id : ids) {
            const QModelIndex index = refusingList().model()->index(refusingList().model()->rowOf(id));
            selection.select(index, index);
        }
        refusingList().tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

// The titles of a menu's items, "-" for a separator.
inline QStringList menuTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions()) {
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return titles;
}

// Content another program drags: text under the MIME types Qt reads, plus any extra formats.
inline std::unique_ptr<QMimeData> droppedText(const QString& text, const QStringList& extraFormats = {})
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    for (const QString& format : extraFormats) {
        data->setData(format, QByteArray());
    }
    return data;
}

} // namespace MainWindowTest
