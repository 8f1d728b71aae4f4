#pragma once

#include "Settings/HistoryList.h"
#include "Store/Folder/Folder.h"

#include <QList>
#include <QtGlobal>

class Database;

// The number of histories of each history filter.
struct HistoryListCount {
    qint64 all = 0;
    qint64 plainText = 0;
    qint64 richText = 0;
    qint64 link = 0;
    qint64 file = 0;
    qint64 image = 0;
    qint64 color = 0;
    qint64 data = 0;

    qint64 count(HistoryList list) const;
    bool operator==(const HistoryListCount&) const = default;
};

// The number of snippets, and of those in no folder.
struct SnippetListCount {
    qint64 all = 0;
    qint64 unsorted = 0;

    bool operator==(const SnippetListCount&) const = default;
};

// A folder with the number of snippets directly in it.
struct FolderListState {
    qint64 folderCount = 0;
    Folder folder;
};

// The sidebar's three queries; each is one statement and throws the database error. They stay cheap for a
// long history: the history counts are one grouped pass over the content types (not one query per filter),
// the folder rows one grouped join (not one count per folder).
HistoryListCount fetchHistoryListCount(Database& db);
SnippetListCount fetchSnippetListCount(Database& db);
// Every folder, nested or not, by ascending index, with a count of 0 when it holds no snippet.
QList<FolderListState> fetchFolderListStates(Database& db);
