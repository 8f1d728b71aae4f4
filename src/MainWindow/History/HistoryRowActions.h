#pragma once

#include "Extensions/NamedColor.h"
#include "MainWindow/History/HistoryAction.h"
#include "Store/History/ContentType.h"

#include <QList>
#include <QRect>
#include <QString>

// The buttons a history row shows at its right end while the pointer is over it: what a swipe across the
// row offers elsewhere. First the actions for the row's kind (links: Open; rich text: Copy As Plain Text;
// images: Save As…; files: Show In File Manager and Open), then Copy, then Delete. A button acts on its row's
// history only, whatever is selected, and leaves the selection alone.
struct HistoryRowAction {
    HistoryAction action;
    QString symbol;
    NamedColor background;
};

QList<HistoryRowAction> historyRowActions(ContentType type);

// Where the button `index` of `count` stands in a row of that rectangle (right-aligned, vertically centred).
QRect historyRowActionRect(const QRect& row, int index, int count);
// The button at that point of the row; -1 for none.
int historyRowActionAt(const QRect& row, int count, const QPoint& point);
