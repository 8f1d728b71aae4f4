#pragma once

#include "Store/History/History.h"

#include <QIcon>
#include <QUrl>

// What lists show of a history besides its content (its kind's name is typeDescription). Main thread only
// (theme icons).

// The kind icon. The five fixed kinds are made once (the same icon on every call); file icons follow the
// files, and colour icons carry a star in the copied colour, so both are made anew.
QIcon contentTypeIcon(const History& history);

// "quorvane://history/<ID>" with the id in upper case: opening it selects the history in the main window.
QUrl deepLink(const History& history);
