#pragma once

#include "Store/History/History.h"
#include "Store/Snippet/Snippet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class DatabaseWriter;
class Persistence;

// The storage half of turning histories into snippets. Main thread only.

// A snippet's title made from a history's title: its first 100 characters (as the user counts them: an emoji
// or an accented letter is one, never cut in two) with every line break removed (not replaced by a space),
// then trimmed of spaces and tabs.
QString snippetTitleFromHistoryTitle(const QString& title);

// The snippet a history becomes: the whole title as its text, the title above as its title, always plain
// text (a rich-text history keeps its formatting as `rtfData`), no abbreviation, in the folder, unused,
// every date now, with a new id.
Snippet::Draft snippetDraftFromHistory(
    const History& history, const std::optional<QByteArray>& rtfData, const std::optional<QUuid>& folderID);

// Inserts one snippet per history, in order, with one statement in one write transaction; a rich-text
// history's RTF is read from its rows (none when they cannot be read). Returns the new snippets' ids once the
// write has committed. Throws DatabaseError when it failed: nothing was inserted then.
QList<QUuid> convertHistoriesToSnippets(DatabaseWriter& writer, const QList<History>& histories,
    const std::optional<QUuid>& folderID, const Persistence& persistence);
