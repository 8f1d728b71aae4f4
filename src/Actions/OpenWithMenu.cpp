#include "Actions/OpenWithMenu.h"

#include "Widgets/SecondaryTextMenuItem.h"

#include <QAction>
#include <QMenu>

namespace {

void addApplicationItem(QMenu& menu, Desktop& desktop, const OpenWith::MenuEntry& entry,
    const std::function<void(const DesktopApplication&)>& onChosen)
{
    auto* action = new SecondaryTextMenuItem(desktop.applicationIcon(entry.application, OpenWith::menuIconSize),
        entry.title.plain, entry.title.secondary, &menu);
    menu.addAction(action);
    action->setData(entry.application.desktopId);
    QObject::connect(action, &QAction::triggered, &menu, [onChosen, application = entry.application] {
        if (onChosen) {
            onChosen(application);
        }
    });
}

} // namespace

namespace OpenWithMenu {

std::unique_ptr<QMenu> make(Desktop& desktop, const QList<QUrl>& files, bool defaultFirst,
    std::function<void(const DesktopApplication&)> onChosen)
{
    return make(desktop, OpenWith::openWithMenuEntries(desktop, files, defaultFirst), std::move(onChosen));
}

std::unique_ptr<QMenu> make(
    Desktop& desktop, const OpenWith::MenuEntries& entries, std::function<void(const DesktopApplication&)> onChosen)
{
    if (entries.isEmpty()) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    if (entries.leading) {
        addApplicationItem(*menu, desktop, *entries.leading, onChosen);
        menu->addSeparator();
    }
    for (const OpenWith::MenuEntry& entry : entries.others) {
        addApplicationItem(*menu, desktop, entry, onChosen);
    }
    return menu;
}

} // namespace OpenWithMenu
