#pragma once

#include "Database/DatabaseObservation.h"
#include "MainWindow/Sidebar/RowType.h"
#include "SharedValues/ObservationRegistrar.h"
#include "SharedValues/ObservationToken.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;

// The list the main window shows ("selectedList"), parsed once for the whole window: its tabs, its two lists, its
// title and its commands read it here. A folder's identifier is resolved by observing that folder on a database
// worker, never by a read on the interface thread; until that answers, the list named before stays (none at
// the very start). A folder that does not exist, or cannot be read, resolves to the All history filter, as
// does a selected folder that is deleted. Main thread only.
class SelectedList final {
public:
    // A null database resolves every folder identifier to the All history filter.
    explicit SelectedList(std::shared_ptr<DatabaseWriter> database);
    ~SelectedList();

    SelectedList(const SelectedList&) = delete;
    SelectedList& operator=(const SelectedList&) = delete;

    // The list shown; none until the first is resolved. Read in an observation, it re-runs that observation when
    // another list is selected, not when the selected folder is renamed.
    std::optional<RowType> row() const;
    // The title of the list shown (a folder's follows its renames); empty until the first is resolved. Read in an
    // observation, it re-runs that observation when the title changes.
    QString title() const;

private:
    void selectedListChanged(const QString& identifier);
    void observeFolder(const QUuid& id);
    void resolved(const RowType& row);

    std::shared_ptr<DatabaseWriter> m_database;
    std::optional<RowType> m_row;
    QString m_title;
    ObservationRegistrar m_rowRegistrar;
    ObservationRegistrar m_titleRegistrar;
    // The folder observed while its identifier is selected.
    std::optional<QUuid> m_folderID;
    DatabaseObservation m_folderQuery;
    ObservationToken m_observation;
};
