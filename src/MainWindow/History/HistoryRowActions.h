#pragma once

#include "HistoryRow/HistoryRowButtonBar.h"
#include "Store/History/ContentType.h"

#include <QList>

// The buttons a history row shows at its right end while the pointer is over it: what a swipe across the
// row offers elsewhere. First the actions for the row's kind (links: Open; rich text: Copy As Plain Text;
// images: Save As…; files: Show In File Manager and Open), then Copy, then Delete. A button acts on its row's
// history only, whatever is selected, and leaves the selection alone.
QList<HistoryRowButton> historyRowActions(ContentType type);
