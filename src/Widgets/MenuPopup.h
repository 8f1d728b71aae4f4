#pragma once

class QMenu;
class QPoint;

// Pops the menu up at that point of the screen, unless it has no item to show once it is about to show (its
// validation has hidden every command, or it has none): an empty menu would open as an invisible popup that
// takes the user's next click. An empty menu is hidden again before it is drawn, so what its showing set up
// (a row outlined, a clicked row remembered) is undone as on any close. A menu that grows while it shows (an
// item retitled or shown then) moves as little as needed to stay whole on its screen. True when the menu shows.
// Main thread only.
bool popUpMenu(QMenu& menu, const QPoint& globalPosition);

// Whether the menu has an item the user can see (a separator is not one).
bool hasVisibleItem(const QMenu& menu);
