#pragma once

#include "Store/Folder/Folder.h"

#include <QString>
#include <QUuid>

class Database;

// The writes of the folder sheet and the sidebar, each inside the caller's write transaction. They throw the
// database error, so that the caller can show it and nothing of the transaction is committed.

// Inserts a folder of that title, exactly as given, after every other folder (nextFolderIndex), with no parent
// and the current time as both dates. Returns its id.
QUuid createFolder(Database& db, const QString& title);

// Gives the folder a new title; only the title and updatedAt (the current time) change, so that a rename never
// puts back older values of the other columns. False when no folder has that id.
bool renameFolder(Database& db, const QUuid& folderID, const QString& title);

// Deletes the folder; its snippets stay, without a folder (the schema's ON DELETE SET DEFAULT). False when no
// folder has that id.
bool deleteFolder(Database& db, const QUuid& folderID);
