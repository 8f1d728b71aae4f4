#include "Actions/HistoryCommands.h"

#include "Actions/ShareMenu.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Core/MainThread.h"
#include "Core/NotificationCenter.h"
#include "Extensions/LenientURL.h"
#include "Platform/Desktop/Desktop.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {

const QString historyListName = rawValue(HistoryList::All);

QString alertText(const char* text)
{
    return QCoreApplication::translate("HistoryActions", text);
}

bool isWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Why a link was not opened. Only web and mail links are handed to the desktop: another scheme's handler
// could be any program, or show a local file.
QString refusedLinkText(const QString& link)
{
    constexpr qsizetype shownCharacters = 200;
    const QString shown = link.size() > shownCharacters ? link.left(shownCharacters) + QChar(0x2026) : link;
    return QCoreApplication::translate(
        "HistoryActions", "Quorvane opens only web and mail links (http, https and mailto), and “%1” is not one.")
        .arg(shown);
}

QStringList localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

namespace {

// Runs `read` on a worker of the thread pool and hands its result, or a default value when it threw, to `use` on
// the main thread, unless the window (or, without one, the application) has gone by then.
template <typename Read, typename Use> void readThen(QWidget* window, Read read, Use use)
{
    using Result = std::invoke_result_t<Read&>;
    QObject* context = window ? static_cast<QObject*>(window) : QCoreApplication::instance();
    runInBackground(
        context,
        [read = std::move(read)] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting(read).value_or(Result());
        },
        std::move(use));
}

} // namespace

void openHistories(std::shared_ptr<DatabaseWriter> reader, QWidget* window, std::function<void()> beforeOpen,
    QList<QUuid> ids, Desktop& desktop, ActionAlert alert)
{
    if (ids.isEmpty() || !reader) {
        if (beforeOpen) {
            beforeOpen();
        }
        return;
    }
    readThen(
        window, [reader, ids] { return historyOpenTargets(*reader, fetchHistories(*reader, ids)); },
        [window = QPointer(window), beforeOpen, &desktop, alert](
            const HistoryOpenTargets& targets) { openHistoryTargets(window, beforeOpen, targets, desktop, alert); });
}

HistoryOpenTargets historyOpenTargets(DatabaseWriter& reader, const QList<History>& histories)
{
    HistoryOpenTargets targets;
    targets.files = historiesFileURLs(reader, histories);
    for (const History& history : histories) {
        if (const auto url = openableLink(history.title)) {
            targets.links.append(*url);
        } else if (history.contentType == ContentType::URL) {
            targets.refusedLinks.append(history.title);
        }
    }
    return targets;
}

void openHistoryTargets(QWidget* window, const std::function<void()>& beforeOpen, const HistoryOpenTargets& targets,
    Desktop& desktop, const ActionAlert& alert)
{
    if (targets.files.isEmpty() && targets.links.isEmpty()) {
        alert(window, alertText("Failed to Open"),
            targets.refusedLinks.isEmpty() ? alertText("Files may have been deleted.")
                                           : refusedLinkText(targets.refusedLinks.first()));
        return;
    }
    if (beforeOpen) {
        beforeOpen();
    }
    for (const QUrl& url : targets.links + targets.files) {
        desktop.openURL(url);
    }
}

void openSourceURLs(const QList<History>& histories, Desktop& desktop)
{
    for (const History& history : histories) {
        if (!history.metadata.sourceURL) {
            continue;
        }
        const auto url = lenientURL(*history.metadata.sourceURL);
        if (url && isWebPage(*url)) {
            desktop.openURL(*url);
        }
    }
}

void showInFinder(std::shared_ptr<DatabaseWriter> reader, QWidget* window, std::function<void()> beforeOpen,
    QList<History> histories, Desktop& desktop, ActionAlert alert)
{
    if (!reader) {
        return;
    }
    readThen(
        window, [reader, histories] { return historiesFileURLs(*reader, histories); },
        [window = QPointer(window), beforeOpen, &desktop, alert](
            const QList<QUrl>& files) { revealFiles(window, beforeOpen, files, desktop, alert); });
}

void revealFiles(QWidget* window, const std::function<void()>& beforeOpen, const QList<QUrl>& files, Desktop& desktop,
    const ActionAlert& alert)
{
    if (files.isEmpty()) {
        alert(window, alertText("Failed to Show In File Manager"), alertText("Files may have been deleted."));
        return;
    }
    if (beforeOpen) {
        beforeOpen();
    }
    desktop.revealInFileManager(localPaths(files));
}

namespace {

// What a mail carries, read on a worker: a rich text's document is read there and only its text comes back.
struct MailContent {
    QList<QUrl> files;
    QString text;
};

MailContent mailContent(DatabaseWriter& reader, const QList<QUuid>& ids, const Persistence& persistence)
{
    const SharingItems items = sharingItems(reader, fetchHistories(reader, ids), persistence);
    return { items.attachments(), items.plainText() };
}

} // namespace

void loadShareMenu(std::shared_ptr<DatabaseWriter> reader, QList<QUuid> ids, const Persistence& persistence,
    Desktop& desktop, QObject* context, std::function<void(std::unique_ptr<QMenu>)> show)
{
    runInBackground(
        context,
        [reader = std::move(reader), ids = std::move(ids), &persistence] {
            return mailContent(*reader, ids, persistence);
        },
        [&desktop, show = std::move(show)](
            const MailContent& mail) { show(ShareMenu::make(desktop, mail.files, mail.text)); });
}

void selectInMainWindow(NotificationCenter& window, const QUuid& historyID)
{
    asyncOnMain(&window, [&center = window, historyID] {
        const Shared<QString> selectedList(selectedListKey);
        if (selectedList.get() != historyListName) {
            selectedList.set(historyListName);
        }
        emit center.shouldSelectHistory(SelectionRequest{ historyListName, historyID });
    });
}
