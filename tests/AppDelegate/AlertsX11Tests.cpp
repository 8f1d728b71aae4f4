// The program's alerts on a real X server under openbox, at scale 1 and 2: each is opened as a user meets it (a click
// through the X server on the control that asks for it, or the launch itself), and what the screen shows of it is read
// back from the X server.
#include "AppDelegate/AppDelegate.h"
#include "Core/AppPaths.h"
#include "Extensions/PasteboardType.h"
#include "FakePlatform.h"
#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/MainToolbar.h"
#include "MainWindow/ToolbarItem.h"
#include "MainWindow/WindowController.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Settings/SettingPane.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/SettingsWindowController.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/Schema/InMemoryDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// What the X server shows of the window's own area (its frame left out).
QImage shownOnScreen(const QWidget& window)
{
    const QRect area = window.geometry();
    return window.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The share of the picture's pixels that are black (an X window nothing was drawn into), and how many colours it holds
// (a box with its text and buttons has many; an empty one, one).
struct Picture {
    double blackShare = 0;
    qsizetype colours = 0;
};

Picture describe(const QImage& image)
{
    qsizetype black = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(line[x]);
            black += qGray(line[x]) < 16 ? 1 : 0;
        }
    }
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    return { pixels > 0 ? double(black) / double(pixels) : 1.0, colours.size() };
}

// Presses and lets go of the left button at that point of the widget through the X server, as the user's pointer does.
bool clickThroughTheServer(const QWidget& widget, QPoint at)
{
    const QPoint onScreen = widget.mapToGlobal(at) - widget.screen()->geometry().topLeft();
    const QPoint native = onScreen * widget.devicePixelRatio();
    return TestSupport::runProgram(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(native.x()), QString::number(native.y()),
            QStringLiteral("click"), QStringLiteral("1") });
}

// The middle of the box's check mark: the box takes clicks there and on its text, not in the rest of its row.
QPoint checkMark(const QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center();
}

// The alert on screen whose title or text is `title`; none while it does not show.
QMessageBox* shownAlert(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible() && (box->windowTitle() == title || box->text() == title)) {
            return box;
        }
    }
    return nullptr;
}

// Once the window shows where the window manager framed and placed it, so that a click aimed at its controls lands
// there.
bool waitUntilPlaced(const QWidget& window)
{
    const bool placed = TestSupport::waitUntil([&] {
        return window.isVisible() && window.windowHandle()->isExposed() && window.frameGeometry() != window.geometry();
    });
    TestSupport::spin(300ms); // a window kept on the screen may move once more when framed
    return placed;
}

class AlertsX11 : public ::testing::Test, protected FakePlatform {
protected:
    void SetUp() override { startAfresh(); }
    void TearDown() override { startAfresh(); }

    // No program, no alert left standing alone, empty user folders, the first launch's tutorial already seen.
    void startAfresh()
    {
        delegate.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) && !window->parent()) {
                delete window;
            }
        }
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        SharedValueStore::shared().set(isFirstLaunchKey, false);
    }

    AppDelegate& launch()
    {
        delegate = std::make_unique<AppDelegate>(
            AppServices{ Persistence::shared(), FaviconFiles::shared(), InMemoryDatabase::shared(), pasteboard,
                workspace, desktop, grabber, keyboard, keyMonitor, probe, nullptr, nullptr, nullptr, &notifications });
        delegate->performLaunch(true);
        return *delegate;
    }

    // The settings window on the pane, shown and exposed, its control of that name found.
    template <class Control> Control* settingsControl(SettingPane pane, const char* name)
    {
        delegate->showSettings();
        SharedValueStore::shared().set(selectedSettingPaneKey, pane);
        QWidget* window = delegate->windows().settingsWindowController().window();
        return waitUntilPlaced(*window) ? window->findChild<Control*>(QLatin1String(name)) : nullptr;
    }

    // Another program copies the text and the monitor records it.
    void copy(const QString& text)
    {
        PasteboardItemData item;
        item.setString(QString(PasteboardType::string), text);
        pasteboard.setContent({ item });
        delegate->launch().monitor().checkForChangesInPasteboard();
        TestSupport::waitUntil([&] { return !delegate->launch().monitor().isCapturing(); });
    }

    // The main window's newest history clicked, then the toolbar's Open, each through the X server.
    static bool openTheNewestHistory(WindowController& controller)
    {
        QMainWindow* window = controller.mainWindow();
        HistoryTableView* list = controller.historyListViewController()->tableView();
        QWidget* open = controller.toolbar()->widgetForAction(controller.toolbar()->itemAction(ToolbarItem::Open));
        return waitUntilPlaced(*window) && TestSupport::waitUntil([&] { return list->model()->rowCount() == 1; })
            && clickThroughTheServer(*list->viewport(), list->visualRect(list->model()->index(0, 0)).center()) && open
            && TestSupport::waitUntil([&] { return open->isEnabled(); })
            && clickThroughTheServer(*open, open->rect().center());
    }

    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

// Every alert shows what it paints: its area on the screen is the picture of its texts and buttons, not the black of
// an X window nothing was drawn into, and stays so without being moved.
TEST_F(AlertsX11, EveryAlertShowsItsTextsOnTheScreenAtEveryScale)
{
    const struct {
        const char* name;
        const char* title;
        std::function<bool()> open;
    } cases[] = {
        { "the update notice, from the About pane's button", "Check for Updates…",
            [this] {
                launch();
                auto* check = settingsControl<QPushButton>(SettingPane::About, "checkForUpdates");
                return check && clickThroughTheServer(*check, check->rect().center());
            } },
        { "the link previews' warning, from the Behaviors pane's box", "Preview Links",
            [this] {
                launch();
                auto* box = settingsControl<QCheckBox>(SettingPane::Behaviors, "previewLinks");
                return box && clickThroughTheServer(*box, checkMark(*box));
            } },
        { "an action alert over the main window, from the toolbar's Open on a link it refuses", "Failed to Open",
            [this] {
                AppDelegate& app = launch();
                copy(QStringLiteral("ftp://example.org/report.txt"));
                app.windows().windowController().show();
                return openTheNewestHistory(app.windows().windowController());
            } },
        { "the database alert, at the launch", "Quorvane Cannot Open Its Database",
            [this] {
                // A file where the data folder should be: the database cannot be created.
                QDir().mkpath(QFileInfo(AppPaths::dataDirectory()).path());
                QFile blocker(AppPaths::dataDirectory());
                if (!blocker.open(QIODevice::WriteOnly) || blocker.write("not a folder") <= 0) {
                    return false;
                }
                blocker.close();
                launch();
                return true;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        ASSERT_TRUE(c.open());
        const QString title = QString::fromUtf8(c.title);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (box = shownAlert(title)) != nullptr; }, 10s));
        QImage shown;
        const bool showsItsPicture = TestSupport::waitUntil(
            [&] {
                shown = shownOnScreen(*box);
                return shown == box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            },
            5s);
        const Picture picture = describe(shown);
        EXPECT_TRUE(showsItsPicture) << "black: " << picture.blackShare << ", colours: " << picture.colours;
        EXPECT_LT(picture.blackShare, 0.5);
        EXPECT_GT(picture.colours, 16);
        delete box;
    }
}

// The link previews' box, clicked through the X server, reads as the click left it while its warning asks, a window
// the window manager has made active; a key typed there answers it: Escape declines, and the box goes back, Return
// takes its default, Turn On.
TEST_F(AlertsX11, ThePreviewLinksBoxReadsAsClickedWhileItsWarningAsks)
{
    const struct {
        const char* key;
        bool accepted;
    } cases[] = { { "Escape", false }, { "Return", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        startAfresh();
        launch();
        auto* box = settingsControl<QCheckBox>(SettingPane::Behaviors, "previewLinks");
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isChecked());
        ASSERT_TRUE(clickThroughTheServer(*box, checkMark(*box)));
        QMessageBox* warning = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            warning = shownAlert(QStringLiteral("Preview Links"));
            return warning && QApplication::activeWindow() == warning;
        }));
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(SharedValueStore::shared().get(previewLinksKey));

        ASSERT_TRUE(
            TestSupport::runProgram(QStringLiteral("xdotool"), { QStringLiteral("key"), QLatin1String(c.key) }));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !shownAlert(QStringLiteral("Preview Links")); }));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return box->isChecked() == c.accepted; }));
        EXPECT_EQ(SharedValueStore::shared().get(previewLinksKey), c.accepted);
    }
}
