#pragma once

class QWidget;

// Draws the keyboard-focus ring of a list: a line of the accent colour just inside the edges of `surface`
// (a list's viewport), so that the list holding the focus stands out from the others in the window. Call from
// the paint event of the list while it has the focus. Main thread only.
void drawFocusRing(QWidget& surface);
