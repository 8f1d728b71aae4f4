#pragma once

#include "Store/App/App.h"

#include <QString>
#include <QUuid>

#include <optional>

class Database;
class Workspace;

// The row the capture stores for an application it knows only by id and name (the remote clipboard):
// a new id, now, and the installed application's icon as PNG, or else the desktop's network icon.
// No icon when neither can be drawn.
App::Draft appDraft(const QString& bundleIdentifier, const QString& name, Workspace& workspace);

// The app with that id; none when there is no such row. Throws DatabaseError or RowDecodingError.
std::optional<App> fetchApp(Database& db, const QUuid& id);
