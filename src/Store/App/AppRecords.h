#pragma once

#include "Store/App/App.h"

#include <QString>
#include <QUuid>

#include <optional>

class Database;

// The app with that id; none when there is no such row. Throws DatabaseError or RowDecodingError.
std::optional<App> fetchApp(Database& db, const QUuid& id);
