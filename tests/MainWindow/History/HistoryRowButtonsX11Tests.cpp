// The buttons of the row under the pointer in the main window's history list, on a real X server with a window
// manager, the pointer moved by xdotool as a user moves it.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "Actions/ActionAlert.h"
#include "HistoryRow/HistoryRowButtonBar.h"
#include "ImageFixtures.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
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
    // The list shown at a known place, with the pointer resting on that row, whose buttons show.
    void pointAtRow(int wanted)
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
        // On a busy machine the window manager may still be framing and placing the window after it showed, and
        // the events of the pointer's move may come long after it: aim again now and then, a pixel aside so
        // that the pointer moves, until the row's buttons show or a generous deadline passes.
        HistoryTableView& table = *list().tableView();
        QPoint aimed;
        QElapsedTimer waited;
        waited.start();
        for (int attempt = 0; list().rowButtons().row() != wanted && waited.elapsed() < 30'000; ++attempt) {
            const QRect row = table.visualRect(list().model()->index(wanted));
            aimed = table.viewport()->mapToGlobal(QPoint(row.center().x() - 100 + attempt % 5, row.center().y()));
            ASSERT_TRUE(moveTo(aimed));
            TestSupport::waitUntil([&] { return list().rowButtons().row() == wanted; }, 2s);
        }
        const QPoint pointer = QCursor::pos();
        ASSERT_EQ(list().rowButtons().row(), wanted)
            << "aimed at " << aimed.x() << "," << aimed.y() << "; the pointer is at " << pointer.x() << ","
            << pointer.y() << ", over the viewport's row "
            << table.indexAt(table.viewport()->mapFromGlobal(pointer)).row()
            << "; the viewport has the pointer: " << table.viewport()->underMouse() << "; the window stands at "
            << window.geometry().x() << "," << window.geometry().y();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list().rowButtons().isVisible(); }));
    }
    void pointAtSecondRow() { pointAtRow(1); }

    // A point of the screen outside the list's window (whose frame the window manager may not have told of yet).
    QPoint outside() const { return m_list->window()->geometry().bottomRight() + QPoint(60, 60); }

    bool buttonsGo()
    {
        return TestSupport::waitUntil(
            [&] { return list().rowButtons().row() == -1 && !list().rowButtons().isVisible(); }, 15s);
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

namespace {

// The list as the program makes it: Save As asks through the desktop's save dialog, and what fails is told in an
// alert.
class HistoryRowButtonsRealDialogsX11Test : public HistoryRowButtonsX11Test {
protected:
    void SetUp() override
    {
        HistoryRowButtonsX11Test::SetUp();
        HistoryListServices services = historyServices();
        services.fileChooser = nullptr;
        services.alert = showActionAlert;
        m_selectedList = std::make_unique<SelectedList>(db);
        m_list = std::make_unique<HistoryListViewController>(services, *m_selectedList);
        m_list->resize(640, 400);
        m_list->show();
    }

    template <typename Dialog> static Dialog* shownDialog()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
};

} // namespace

// A row button whose verb opens a window, clicked: Qt tells the list that the pointer left it as the dialog blocks
// the window, while the click is still being delivered. The program goes on, the dialog does its work when
// answered by keys, and the buttons come back to the row under the pointer.
TEST_F(HistoryRowButtonsRealDialogsX11Test, AButtonThatOpensADialogLeavesTheProgramWorking)
{
    // Emptied first: the image saved by an earlier run of the case would be the file found, or be asked about.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(pictures));
    const auto at = [](int seconds) { return QDateTime::fromSecsSinceEpoch(1'000'000 + seconds, Qt::UTC); };
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    ActionsTest::insertHistory(*db, ContentType::Image, QString(), { { ActionsTest::png, pngData } }, at(10));
    ActionsTest::insertHistory(*db, ContentType::URL, QStringLiteral("ftp://example.com/file"),
        { { ActionsTest::text, "ftp://example.com/file" } }, at(20));
    ActionsTest::insertHistory(
        *db, ContentType::PlainText, QStringLiteral("words"), { { ActionsTest::text, "words" } }, at(30));
    ASSERT_TRUE(waitForRows(list(), 3));

    const auto clickFirstButton = [&](const QString& title) {
        ASSERT_FALSE(list().rowButtons().buttons().isEmpty());
        QAbstractButton* button = list().rowButtons().buttons().first();
        ASSERT_EQ(button->toolTip(), title);
        ASSERT_TRUE(moveTo(button->mapToGlobal(button->rect().center())));
        TestSupport::spin(200ms);
        ASSERT_TRUE(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
    };
    // Answered as a user answers it: the dialog has the keyboard, Return takes its default button.
    const auto answerWithReturn = [&](QWidget* dialog) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return dialog->isActiveWindow(); }, 15s));
        TestSupport::spin(300ms);
        ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    };

    {
        SCOPED_TRACE("Save As… of an image");
        ASSERT_NO_FATAL_FAILURE(pointAtRow(2));
        ASSERT_NO_FATAL_FAILURE(clickFirstButton(QStringLiteral("Save As")));
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownDialog<QFileDialog>() != nullptr; }, 15s));
        QPointer<QFileDialog> dialog = shownDialog<QFileDialog>();
        EXPECT_EQ(
            QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(), QFileInfo(pictures).canonicalFilePath());
        ASSERT_NO_FATAL_FAILURE(answerWithReturn(dialog));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !dialog || !dialog->isVisible(); }, 15s));
        const auto saved = [&] {
            const QStringList files = QDir(pictures).entryList({ QStringLiteral("*.png") }, QDir::Files);
            if (files.size() != 1) {
                return QByteArray();
            }
            QFile file(QDir(pictures).filePath(files.first()));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        EXPECT_TRUE(TestSupport::waitUntil([&] { return saved() == pngData; }, 15s));
    }
    {
        SCOPED_TRACE("Open of an ftp link");
        ASSERT_NO_FATAL_FAILURE(pointAtRow(1));
        ASSERT_NO_FATAL_FAILURE(clickFirstButton(QStringLiteral("Open")));
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownDialog<QMessageBox>() != nullptr; }, 15s));
        QPointer<QMessageBox> alert = shownDialog<QMessageBox>();
        EXPECT_EQ(alert->text(), QStringLiteral("Failed to Open"));
        ASSERT_NO_FATAL_FAILURE(answerWithReturn(alert));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !alert || !alert->isVisible(); }, 15s));
    }
    ASSERT_NO_FATAL_FAILURE(pointAtRow(0));
    EXPECT_TRUE(list().rowButtons().isVisible());
}
