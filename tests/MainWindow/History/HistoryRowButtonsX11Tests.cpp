// The buttons of the row under the pointer in the main window's history list, on a real X server with a window
// manager, the pointer moved by xdotool as a user moves it.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "HistoryRow/HistoryRowButtonBar.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QTest>

using namespace MainWindowTest;
using namespace std::chrono_literals;

namespace {

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool moveTo(const QPoint& global)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()) });
}

class HistoryRowButtonsX11Test : public MainWindowFixture {
protected:
    // The list shown at a known place, with the pointer resting on its second row, whose buttons show.
    void pointAtSecondRow()
    {
        // Placed before it is mapped, as the window manager then leaves it. A window mapped while the window
        // manager was still starting was at times never exposed: it is mapped again then.
        QWidget& window = *list().window();
        for (int attempt = 0; attempt < 3 && !window.windowHandle()->isExposed(); ++attempt) {
            window.hide();
            window.move(100, 100);
            window.show();
            TestSupport::waitUntil([&] { return window.windowHandle()->isExposed(); }, 5s);
        }
        ASSERT_TRUE(window.windowHandle()->isExposed());
        // On a busy machine the window manager may still be framing and placing the window after it showed, so
        // the point aimed at may have been off the row when the pointer got there: aim again, a pixel aside so
        // that the pointer moves, until the row's buttons show.
        HistoryTableView& table = *list().tableView();
        QPoint aimed;
        for (int attempt = 0; attempt < 5 && list().rowButtons().row() != 1; ++attempt) {
            const QRect row = table.visualRect(list().model()->index(1));
            aimed = table.viewport()->mapToGlobal(QPoint(row.center().x() - 100 + attempt, row.center().y()));
            ASSERT_TRUE(moveTo(aimed));
            TestSupport::waitUntil([&] { return list().rowButtons().row() == 1; }, 2s);
        }
        const QPoint pointer = QCursor::pos();
        ASSERT_EQ(list().rowButtons().row(), 1)
            << "aimed at " << aimed.x() << "," << aimed.y() << "; the pointer is at " << pointer.x() << ","
            << pointer.y() << ", over the viewport's row "
            << table.indexAt(table.viewport()->mapFromGlobal(pointer)).row() << "; the window stands at "
            << window.geometry().x() << "," << window.geometry().y();
        ASSERT_TRUE(list().rowButtons().isVisible());
    }

    // A point of the screen outside the list's window (whose frame the window manager may not have told of yet).
    QPoint outside() const { return m_list->window()->geometry().bottomRight() + QPoint(60, 60); }

    bool buttonsGo()
    {
        return TestSupport::waitUntil(
            [&] { return list().rowButtons().row() == -1 && !list().rowButtons().isVisible(); }, 3s);
    }
};

// However the pointer leaves the list, the buttons go with it: straight out, over a button, and while a context
// menu held the pointer (the list hears nothing of the pointer then) and is closed by a click elsewhere.
TEST_F(HistoryRowButtonsX11Test, TheButtonsGoWhenThePointerLeavesTheList)
{
    addTexts(3);
    ASSERT_TRUE(waitForRows(list(), 3));
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        { "straight out", [&] { ASSERT_TRUE(moveTo(outside())); } },
        { "over a button",
            [&] {
                QAbstractButton* button = list().rowButtons().buttons().first();
                ASSERT_TRUE(moveTo(button->mapToGlobal(button->rect().center())));
                TestSupport::spin(200ms);
                ASSERT_TRUE(moveTo(outside()));
            } },
        { "while a context menu shows",
            [&] {
                ASSERT_TRUE(xdotool({ QStringLiteral("click"), QStringLiteral("3") }));
                ASSERT_TRUE(TestSupport::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
                ASSERT_TRUE(moveTo(outside()));
                TestSupport::spin(200ms);
                ASSERT_TRUE(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
                ASSERT_TRUE(TestSupport::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
            } },
        { "dragging the row out",
            [&] {
                // The drag runs its own loop here while another program moves the pointer, as a hand would.
                const QPoint to = outside();
                QString script = QStringLiteral("xdotool mousedown 1; sleep 0.2");
                for (int step = 1; step <= 8; ++step) {
                    script += QStringLiteral("; xdotool mousemove_relative -- 0 %1; sleep 0.1").arg(step * 4);
                }
                script += QStringLiteral("; xdotool mousemove %1 %2; sleep 0.3; xdotool mouseup 1")
                              .arg(to.x())
                              .arg(to.y());
                QProcess hand;
                hand.start(QStringLiteral("sh"), { QStringLiteral("-c"), script });
                ASSERT_TRUE(TestSupport::waitUntil([&] { return hand.state() == QProcess::NotRunning; }, 10s));
                TestSupport::spin(300ms);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(pointAtSecondRow());
        c.leave();
        EXPECT_TRUE(buttonsGo());
    }
}

} // namespace
