#pragma once

class QWidget;

// Lets a frameless window be moved by dragging its background: a left-button press that no child took
// hands the move to the window manager. Main thread only.
void setMovableByWindowBackground(QWidget* window, bool movable);
bool isMovableByWindowBackground(const QWidget* window);
