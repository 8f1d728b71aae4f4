#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace TestSupport {

// A secondary click at a point of the view's viewport, as X11 delivers it: the press, the context menu event
// that the press raises, then the release.
inline void rightClick(QAbstractItemView& view, const QPoint& viewportPosition)
{
    QWidget* viewport = view.viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, viewportPosition);
    QContextMenuEvent menuEvent(
        QContextMenuEvent::Mouse, viewportPosition, viewport->mapToGlobal(viewportPosition), Qt::NoModifier);
    QApplication::sendEvent(viewport, &menuEvent);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, viewportPosition);
}

// The menu open now; null when none is (an open popup takes the next click, wherever it goes).
inline QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The texts of the menu's items the user can see.
inline QStringList visibleItems(const QMenu& menu)
{
    QStringList shown;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            shown.append(action->text());
        }
    }
    return shown;
}

// Clicks the open menu's item of that text, as the user picks it; false when no such item shows.
inline bool chooseMenuItem(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->isVisible() && action->text() == text) {
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

} // namespace TestSupport
