#pragma once

#include "Store/History/History.h"

#include <QIcon>
#include <QString>
#include <QUrl>

// What lists and previews show of a history besides its content. Main thread only (theme icons).

// The translated name of the history's kind: "Plain Text", "Rich Text", the image format's name, the
// copied file's kind, "%n files" for several files.
QString typeDescription(const History& history);

// The kind icon. The five fixed kinds come from IconCache::shared() (the same icon on every call); file
// icons follow the files, and colour icons carry a star in the copied colour, so both are made anew.
QIcon contentTypeIcon(const History& history);

// "quorvane://history/<ID>" with the id in upper case: opening it selects the history in the main window.
QUrl deepLink(const History& history);
