/*
 * Holds the resolved row and title for the window's "selectedList" setting and re-resolves them
 * each time the setting changes. Identifiers that are not folder UUIDs resolve at once. A folder
 * UUID starts a database observation, and each of its answers resolves the row again. resolved()
 * notifies the row and the title through separate registrars, so readers of row() are not re-run
 * by a mere rename.
 */
#include "MainWindow/Sidebar/SelectedList.h"

#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Store/Folder/Folder.h"
#include "Store/UUIDText.h"

#include <utility>

SelectedList::SelectedList(std::shared_ptr<DatabaseWriter> database)
    : m_database(std::move(database))
{
    // Reading the shared value inside the observation makes it run again on each change of the
    // key. m_observation is declared last, so it is destroyed first, before the query and
    // registrars its callback reaches.
    m_observation = observe([this] { selectedListChanged(Shared<QString>(selectedListKey).get()); });
}

SelectedList::~SelectedList() = default;

std::optional<RowType> SelectedList::row() const
{
    // Registers the calling observation as a reader of the row.
    m_rowRegistrar.access();
    return m_row;
}

QString SelectedList::title() const
{
    m_titleRegistrar.access();
    return m_title;
}

void SelectedList::selectedListChanged(const QString& identifier)
{
    // Without a database no UUID is parsed, so a folder identifier goes through fromIdentifier
    // with no folder and becomes the All history filter.
    const std::optional<QUuid> folderID = m_database ? UUIDText::parse(identifier) : std::nullopt;
    if (!folderID) {
        // Forgetting the folder and cancelling its query keeps a late answer for the old folder
        // from overriding the list just chosen.
        m_folderID.reset();
        m_folderQuery.cancel();
        resolved(RowType::fromIdentifier(identifier, std::nullopt));
        return;
    }
    // Choosing the same folder again keeps the running observation instead of querying it anew.
    if (folderID != m_folderID) {
        observeFolder(*folderID);
    }
}

void SelectedList::observeFolder(const QUuid& id)
{
    m_folderID = id;
    // A missing folder arrives as nullopt, and fromIdentifier then ends on the All history filter.
    m_folderQuery = m_database->observe<std::optional<Folder>>([id](Database& db) { return fetchFolder(db, id); },
        [this, id](
            std::optional<Folder> folder) { resolved(RowType::fromIdentifier(UUIDText::uppercase(id), folder)); },
        [this](std::exception_ptr error) {
            // An unreadable folder counts as a deleted one.
            withErrorReporting([&] { std::rethrow_exception(error); });
            resolved(RowType::history(HistoryList::All));
        });
}

void SelectedList::resolved(const RowType& row)
{
    // Both flags are false while m_row is empty, so the first resolution notifies both readers
    // even when the title is empty. Example: renaming the shown folder gives sameList true and
    // sameTitle false, so only title readers re-run.
    const bool sameList = m_row == row;
    const bool sameTitle = m_row && m_title == row.title();
    m_row = row;
    m_title = row.title();
    if (!sameList) {
        m_rowRegistrar.didChange();
    }
    if (!sameTitle) {
        m_titleRegistrar.didChange();
    }
}
