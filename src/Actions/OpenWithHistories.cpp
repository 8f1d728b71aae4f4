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

OpenWithChoices openWithChoices(
    DatabaseWriter& reader, const QList<History>& histories, Desktop& desktop, bool defaultFirst)
{
    OpenWithChoices choices;
    choices.files = historiesFileURLs(reader, histories);
    if (!choices.files.isEmpty()) {
        choices.entries = OpenWith::openWithMenuEntries(desktop, choices.files, defaultFirst);
    }
    return choices;
}

std::unique_ptr<QMenu> openWithMenu(const OpenWithChoices& choices, Desktop& desktop)
{
    return OpenWithMenu::make(
        desktop, choices.entries, [&desktop, files = choices.files](const DesktopApplication& application) {
            OpenWith::openWithApplication(desktop, files, application);
        });
}

std::unique_ptr<QMenu> openWithMenu(const std::function<void(const DesktopApplication&)>& onChosen,
    DatabaseWriter& reader, bool defaultFirst, const QList<History>& histories, Desktop& desktop)
{
    return OpenWithMenu::make(desktop, openWithChoices(reader, histories, desktop, defaultFirst).entries, onChosen);
}

void openWithApplication(
    const DesktopApplication& application, DatabaseWriter& reader, const QList<History>& histories, Desktop& desktop)
{
    OpenWith::openWithApplication(desktop, historiesFileURLs(reader, histories), application);
}
