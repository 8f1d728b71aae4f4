#pragma once

#include <memory>

class QMenu;

// A menu whose items depend on reading the selected records is filled when the user opens it, not each time
// the selection changes: its holder is filled as it is about to show, with items made at once or found off the
// interface thread.

// Shows the items of `made` in `holder` in place of what it showed, or one disabled "Nothing Available" item
// when there is no menu; the holder keeps `made` (which owns the items) until it is filled again. A holder that
// shows is refilled where it is and takes the size of its new items. Main thread only.
void fillMenu(QMenu& holder, std::unique_ptr<QMenu> made);

// Shows one disabled "Loading…" item in `holder` in place of what it showed, while its items are found off
// the interface thread. Main thread only.
void showMenuLoading(QMenu& holder);
