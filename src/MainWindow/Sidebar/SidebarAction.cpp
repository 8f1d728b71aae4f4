/*
 * Gives each folder context-menu command its translated title and its symbol name.
 */
#include "MainWindow/Sidebar/SidebarAction.h"

#include <QCoreApplication>

QString sidebarActionTitle(SidebarAction action)
{
    switch (action) {
    case SidebarAction::RenameFolder:
        return QCoreApplication::translate("SidebarAction", "Rename Folder");
    case SidebarAction::DeleteFolder:
        return QCoreApplication::translate("SidebarAction", "Delete Folder");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString sidebarActionSymbolName(SidebarAction action)
{
    // Any action other than RenameFolder gets the trash symbol.
    return action == SidebarAction::RenameFolder ? QStringLiteral("square.and.pencil") : QStringLiteral("trash");
}
