#include "Widgets/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isShiftF10(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// The widget a context menu from the keyboard is for, as Qt picks it for the Menu key.
QWidget* menuTarget(QWidget* receiver)
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget() ? QApplication::focusWidget() : receiver;
}

} // namespace

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event)
{
    // The key reaches the window first, then the widget with the focus: it is answered there, once.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isShiftF10(*key)) {
        return QObject::eventFilter(watched, event);
    }
    if (key->isAutoRepeat()) {
        return true; // a held key opens one menu
    }
    QWidget* target = menuTarget(static_cast<QWidget*>(watched));
    if (target && target->isEnabled()) {
        const QPoint position = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, position, target->mapToGlobal(position), key->modifiers());
        QApplication::sendEvent(target, &menu);
    }
    return true;
}
