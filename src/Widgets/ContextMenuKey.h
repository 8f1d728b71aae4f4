#pragma once

#include <QObject>

// Shift+F10 opens the context menu of the widget that has the keyboard, exactly as the Menu key does: X11 desktops
// give both keys that meaning, and Qt answers only the Menu key. Installed once on the application
// (QCoreApplication::installEventFilter), it sends the focus widget (the open popup's, while one shows) a context
// menu event from the keyboard at the place the widget names for its cursor (an item view: its current row) and
// takes the key. Main thread only.
class ContextMenuKey final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
