#pragma once

#include <functional>
#include <memory>

class QMenu;

// Fills `holder` each time it is about to show with the items of the menu `make` gives at that moment (kept
// until the next time it shows), or with one disabled "Nothing Available" item when it gives none: a menu
// whose items depend on reading the selected records is made when the user opens it, not each time the
// selection changes. Main thread only.
void fillMenuWhenShown(QMenu& holder, std::function<std::unique_ptr<QMenu>()> make);
