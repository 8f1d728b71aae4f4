#pragma once

#include <set>

class QAbstractItemView;
class QScreen;
class QWidget;

// Helpers on views and windows. Main thread only.

// Selects exactly these rows of the view's model (replacing the selection) when the model has at least
// as many rows as there are indexes; otherwise leaves the selection alone. With exactly one index the
// row is then scrolled to the middle of the view, even when it is already visible, sliding there when
// `animated`; with several nothing scrolls.
void selectRowsAndCenter(QAbstractItemView* view, const std::set<int>& rows, bool animated);

// Makes `child` a window owned by `parent` that stays above it and moves with it, as tall as the parent
// and childWidth wide, `gap` pixels to the parent's right, or to its left when the right side would
// reach the right edge of the parent's screen (even when the left side has no room either). Shows it.
void attachChildWindow(QWidget* parent, QWidget* child, int childWidth, int gap);

// Whether the application's palette is dark: window background darker than the text on it.
bool isDarkMode();

// The screen the pointer is on; the primary screen when it is on none.
QScreen* screenUnderPointer();
