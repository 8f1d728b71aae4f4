// A menu popped up at a row is whole on its screen with the items it ends up with: an Open item that names its
// application once a look-up answers, or an item shown, while the menu is open.
#include "Widgets/MenuPopup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

TEST(MenuPopup, AMenuThatGrowsWhileItShowsStaysWholeOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString longName = QStringLiteral("Open With A Viewer Whose Name Runs On And On Across The Menu");
    struct Case {
        const char* name;
        QPoint at;
        bool widens; // else an item shows
        bool moves;
    };
    const Case cases[] = {
        { "widened at the right edge", QPoint(screen.right() - 40, screen.top() + 200), true, true },
        { "taller at the bottom edge", QPoint(screen.left() + 200, screen.bottom() - 60), false, true },
        { "grown in the middle", screen.center() - QPoint(300, 100), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        QAction* open = menu.addAction(QStringLiteral("Open"));
        menu.addAction(QStringLiteral("Copy"));
        QList<QAction*> later;
        for (int i = 0; i < 4; ++i) {
            later.append(menu.addAction(QStringLiteral("Item %1").arg(i)));
            later.last()->setVisible(false);
        }
        ASSERT_TRUE(popUpMenu(menu, c.at));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return menu.isVisible(); }));
        const QRect before = menu.geometry();
        ASSERT_TRUE(screen.contains(before));

        if (c.widens) {
            open->setText(longName);
        } else {
            for (QAction* item : later) {
                item->setVisible(true);
            }
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return menu.geometry().size() != before.size(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(menu.geometry())) << menu.geometry().x() << "," << menu.geometry().y() << " "
                                                      << menu.geometry().width() << "x" << menu.geometry().height();
        EXPECT_EQ(menu.geometry().topLeft() != before.topLeft(), c.moves);
        if (c.widens) {
            EXPECT_GE(menu.actionGeometry(open).width(), menu.fontMetrics().horizontalAdvance(longName));
        }
        menu.hide();
    }
}
