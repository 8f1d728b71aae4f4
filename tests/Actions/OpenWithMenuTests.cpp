#include "XdgTreeFixture.h"

#include "Actions/OpenWithMenu.h"
#include "Actions/ShareMenu.h"
#include "Platform/Desktop/FakeDesktop.h"

#include <QAction>
#include <QMenu>

namespace {

// The menu as text: item titles, "-" for a separator.
QStringList shape(const QMenu* menu)
{
    QStringList items;
    if (menu) {
        for (const QAction* action : menu->actions()) {
            items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
    }
    return items;
}

class OpenWithMenuTest : public XdgTreeFixture {
protected:
    std::unique_ptr<QMenu> menuFor(const QStringList& paths, bool defaultFirst)
    {
        QList<QUrl> files;
        for (const QString& path : paths) {
            files.append(QUrl::fromLocalFile(path));
        }
        return OpenWithMenu::make(desktop, files, defaultFirst,
            [this](const DesktopApplication& application) { chosen.append(application.desktopId); });
    }

    XdgDesktop desktop{ recordingLauncher() };
    QStringList chosen;
};

TEST_F(OpenWithMenuTest, TheLeadingApplicationIsFollowedByASeparatorAndNoEntriesGiveNoMenu)
{
    writeApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("image/png;"));
    writeApplication(QStringLiteral("paint.desktop"), QStringLiteral("Paint"), QStringLiteral("image/png;"));
    writeApplication(QStringLiteral("atlas.desktop"), QStringLiteral("Atlas"), QStringLiteral("image/png;"));
    writeUserMimeApps("[Default Applications]\nimage/png=viewer.desktop\n");

    EXPECT_EQ(shape(menuFor({ pngFile() }, true).get()),
        (QStringList{
            QStringLiteral("Viewer"), QStringLiteral("-"), QStringLiteral("Atlas"), QStringLiteral("Paint") }));
    EXPECT_EQ(
        shape(menuFor({ pngFile() }, false).get()), (QStringList{ QStringLiteral("Atlas"), QStringLiteral("Paint") }));
    EXPECT_EQ(menuFor({ textFile() }, true), nullptr);
    EXPECT_EQ(menuFor({}, true), nullptr);
}

TEST_F(OpenWithMenuTest, ItemsCarryTheApplicationItsIconAndCallBackWithIt)
{
    const QString iconPath = iconFile(QStringLiteral("viewer.png"), QSize(32, 32));
    writeApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("text/plain;"),
        QStringLiteral("Icon=%1\n").arg(iconPath));
    writeApplication(QStringLiteral("editor.desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));
    writeUserMimeApps("[Default Applications]\ntext/plain=editor.desktop\n");

    const std::unique_ptr<QMenu> menu = menuFor({ textFile() }, false);
    ASSERT_EQ(shape(menu.get()), QStringList{ QStringLiteral("Viewer") });
    QAction* item = menu->actions().first();
    EXPECT_EQ(item->data().toString(), QStringLiteral("viewer.desktop"));
    EXPECT_EQ(item->icon().availableSizes(), QList<QSize>{ QSize(16, 16) });
    EXPECT_TRUE(item->shortcut().isEmpty());
    item->trigger();
    EXPECT_EQ(chosen, QStringList{ QStringLiteral("viewer.desktop") });
}

TEST(ShareMenuTest, TheOneEmailItemMailsTheFilesAndText)
{
    FakeDesktop desktop;
    const QList<QUrl> files{ QUrl::fromLocalFile(QStringLiteral("/a.txt")) };
    const std::unique_ptr<QMenu> menu = ShareMenu::make(desktop, files, QStringLiteral("words"));
    ASSERT_EQ(shape(menu.get()), QStringList{ QStringLiteral("Email") });
    menu->actions().first()->trigger();
    ASSERT_EQ(desktop.emails().size(), 1);
    EXPECT_EQ(desktop.emails().first().files, files);
    EXPECT_EQ(desktop.emails().first().text, QStringLiteral("words"));

    const std::unique_ptr<QMenu> empty = ShareMenu::make(desktop, {}, QString());
    EXPECT_FALSE(empty->actions().first()->isEnabled());
}

} // namespace
