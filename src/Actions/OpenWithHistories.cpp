#include "Actions/OpenWithHistories.h"

#include "Actions/OpenWithMenu.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"

#include <QMenu>

namespace {

std::optional<QUrl> firstStoredFile(const History& history, DatabaseWriter& reader)
{
    const auto rows = withErrorReporting(
        [&] { return reader.read([&](Database& db) { return fetchPasteboardItems(db, history.id); }); });
    return rows ? firstFileURL(*rows) : std::nullopt;
}

} // namespace

std::optional<QUrl> openItemTarget(const History& history, DatabaseWriter& reader)
{
    if (history.contentType == ContentType::URL) {
        return openableLink(history.title);
    }
    if (history.contentType == ContentType::File) {
        return firstStoredFile(history, reader);
    }
    return std::nullopt;
}

OpenWith::OpenItem configureOpenMenuItem(const History& history, DatabaseWriter& reader, Desktop& desktop)
{
    return OpenWith::openItemTitleAndIcon(desktop, openItemTarget(history, reader));
}

std::unique_ptr<QMenu> openWithMenu(const std::function<void(const DesktopApplication&)>& onChosen,
    DatabaseWriter& reader, bool defaultFirst, const QList<History>& histories, Desktop& desktop)
{
    const QList<QUrl> files = historiesFileURLs(reader, histories);
    if (files.isEmpty()) {
        return nullptr;
    }
    return OpenWithMenu::make(desktop, files, defaultFirst, onChosen);
}

void openWithApplication(
    const DesktopApplication& application, DatabaseWriter& reader, const QList<History>& histories, Desktop& desktop)
{
    OpenWith::openWithApplication(desktop, historiesFileURLs(reader, histories), application);
}
