#pragma once

#include "Settings/RawValue.h"

#include <QString>

// The commands of a folder row's context menu; the raw value is the menu item's identifier.
enum class SidebarAction { RenameFolder, DeleteFolder };

template <> struct RawValueTable<SidebarAction> {
    static constexpr std::array<std::pair<SidebarAction, QStringView>, 2> entries = { {
        { SidebarAction::RenameFolder, u"renameFolder" },
        { SidebarAction::DeleteFolder, u"deleteFolder" },
    } };
};

// "Rename Folder", "Delete Folder", translated (the menu adds "…").
QString sidebarActionTitle(SidebarAction action);
QString sidebarActionSymbolName(SidebarAction action);
