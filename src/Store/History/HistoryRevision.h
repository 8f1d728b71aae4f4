#pragma once

#include "Store/History/History.h"

#include <QtGlobal>

// A number that changes whenever a stored history changes in place, so that a list can tell which of its rows
// to draw again. A history changes in place only in its copy date (copied again) and its metadata (a link's
// page title and icon arriving); its title, kind, source application and content are fixed when it is
// recorded, and an edit records a new history. A list holds the metadata in the form it reads it (decoded, or
// the stored text when it never decodes it) and passes that form's hash; it compares only revisions it made
// the same way. Any thread.
size_t historyRevision(qint64 copiedAtSeconds, size_t metadataHash);
size_t historyRevision(const History& history);
