#pragma once

class QWidget;

// Puts `view` into `container`, filling it and following its size. Each view embedded into one container
// lies on top of the earlier ones, all of them filling it (the container's layout is a stacked layout that
// shows all its widgets; a container that already has another kind of layout gets the view added to that
// layout). The container owns the view. Main thread only.
void embedHostingView(QWidget* view, QWidget* container);
