#pragma once

#include <set>

class QAbstractItemView;
class QScreen;

// Helpers on views and windows. Main thread only.

// Selects exactly these rows of the view's model (replacing the selection) when the model has at least
// as many rows as there are indexes; otherwise leaves the selection alone. With exactly one index the
// row is then scrolled to the middle of the view, even when it is already visible, sliding there when
// `animated`; with several nothing scrolls.
void selectRowsAndCenter(QAbstractItemView* view, const std::set<int>& rows, bool animated);

// The screen the pointer is on; the primary screen when it is on none.
QScreen* screenUnderPointer();
