#include "AppDelegate/CopiesNotKeptNotice.h"
#include "Platform/Notifications/FakeNotifications.h"
#include "TestSupport.h"
#include "Widgets/NoticeWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

using namespace std::chrono_literals;

const QString folder = QStringLiteral("/home/u/.local/share/<Quorvane>");
const QString reason = QStringLiteral("database or disk is full");

// The notice goes where the user sees it without losing their place: the desktop's notifications first, then the
// tray, then a window of its own that takes no focus and blocks nothing. A second spell is told the same way
// again.
TEST(CopiesNotKeptNotice, GoesByTheFirstRouteThereIs)
{
    enum class Route { Notification, Tray, Window };
    struct Case {
        const char* name;
        std::optional<bool> notificationService; // none: the program has no notifications at all
        bool tray;
        Route route;
    };
    const Case cases[] = {
        { "a notification service", true, true, Route::Notification },
        { "no notification service, a tray", false, true, Route::Tray },
        { "no notification service, no tray", false, false, Route::Window },
        { "no notifications, a tray", std::nullopt, true, Route::Tray },
        { "no notifications, no tray", std::nullopt, false, Route::Window },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNotifications notifications;
        notifications.setAvailable(c.notificationService.value_or(false));
        QStringList trayMessages;
        CopiesNotKeptNotice notice(
            c.notificationService ? &notifications : nullptr, [&](const QString& title, const QString& text) {
                if (c.tray) {
                    trayMessages.append(title + QLatin1Char('|') + text);
                }
                return c.tray;
            });
        for (int spell = 1; spell <= 2; ++spell) {
            SCOPED_TRACE(spell);
            notice.tell(folder, reason);
            TestSupport::spin(50ms); // the notification service answers on a later turn
            const QString told
                = CopiesNotKeptNotice::title() + QLatin1Char('|') + CopiesNotKeptNotice::text(folder, reason);
            EXPECT_EQ(notifications.notices().size(), c.notificationService ? spell : 0);
            if (c.notificationService) {
                EXPECT_EQ(notifications.notices().last().title + QLatin1Char('|') + notifications.notices().last().body,
                    told);
            }
            EXPECT_EQ(trayMessages.size(), c.route == Route::Tray ? spell : 0);
            if (c.route == Route::Tray) {
                EXPECT_EQ(trayMessages.last(), told);
            }
            NoticeWindow* window = notice.window();
            if (c.route != Route::Window) {
                EXPECT_EQ(window, nullptr);
                continue;
            }
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->windowTitle(), CopiesNotKeptNotice::title());
            EXPECT_EQ(window->text(), CopiesNotKeptNotice::text(folder, reason));
            // It leaves the keyboard where it was and blocks no window (on a display: PanelsX11Tests).
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
            EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
            EXPECT_EQ(window->windowModality(), Qt::NonModal);
            EXPECT_EQ(QApplication::modalWindow(), nullptr);
            // The user reads it and closes it; the next spell shows it again.
            auto* ok = window->findChild<QPushButton*>(QStringLiteral("ok"));
            ASSERT_NE(ok, nullptr);
            ok->click();
            EXPECT_FALSE(window->isVisible());
        }
    }
}

TEST(CopiesNotKeptNotice, ItsWindowShowsTheFolderAsWritten)
{
    FakeNotifications notifications;
    notifications.setAvailable(false);
    CopiesNotKeptNotice notice(&notifications, {});
    notice.tell(QStringLiteral("/home/<b>u</b>/&amp;"), reason);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return notice.window() != nullptr; }));
    for (const char* name : { "noticeTitle", "noticeText" }) {
        const auto* label = notice.window()->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_TRUE(notice.window()->text().contains(QStringLiteral("\"/home/<b>u</b>/&amp;\"")));
}

} // namespace
