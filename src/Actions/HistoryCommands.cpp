#include "Actions/HistoryCommands.h"

#include "Actions/ShareMenu.h"
#include "Core/MainThread.h"
#include "Core/NotificationCenter.h"
#include "Extensions/LenientURL.h"
#include "Platform/Desktop/Desktop.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"

#include <QCoreApplication>
#include <QMenu>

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

void openHistories(DatabaseWriter& reader, QWidget* window, const std::function<void()>& beforeOpen,
    const QList<History>& histories, Desktop& desktop, const ActionAlert& alert)
{
    if (histories.isEmpty()) {
        if (beforeOpen) {
            beforeOpen();
        }
        return;
    }
    openHistoryTargets(window, beforeOpen, historyOpenTargets(reader, histories), desktop, alert);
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

void showInFinder(DatabaseWriter& reader, QWidget* window, const std::function<void()>& beforeOpen,
    const QList<History>& histories, Desktop& desktop, const ActionAlert& alert)
{
    revealFiles(window, beforeOpen, historiesFileURLs(reader, histories), desktop, alert);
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

std::unique_ptr<QMenu> shareMenu(const SharingItems& items, Desktop& desktop)
{
    return ShareMenu::make(desktop, items.attachments(), items.plainText());
}

void selectInMainWindow(const QUuid& historyID)
{
    NotificationCenter& center = NotificationCenter::shared();
    asyncOnMain(&center, [&center, historyID] {
        const Shared<QString> selectedList(selectedListKey);
        if (selectedList.get() != historyListName) {
            selectedList.set(historyListName);
        }
        emit center.shouldSelectHistory(SelectionRequest{ historyListName, historyID });
    });
}
