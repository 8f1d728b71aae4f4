#pragma once

#include "HistoryRow/HistoryVerb.h"
#include "Settings/RawValue.h"

#include <QString>

#include <optional>

// The items of the main window's toolbar; the raw value is the item's identifier, the name the saved
// arrangement keeps.
enum class ToolbarItem { New, Copy, CopyAsPlainText, Open, OpenWith, ShowInFinder, QuickLook, Edit, Share, Search };

template <> struct RawValueTable<ToolbarItem> {
    static constexpr std::array<std::pair<ToolbarItem, QStringView>, 10> entries = { {
        { ToolbarItem::New, u"new" },
        { ToolbarItem::Copy, u"copy" },
        { ToolbarItem::CopyAsPlainText, u"copyAsPlainText" },
        { ToolbarItem::Open, u"open" },
        { ToolbarItem::OpenWith, u"openWith" },
        { ToolbarItem::ShowInFinder, u"showInFinder" },
        { ToolbarItem::QuickLook, u"quickLook" },
        { ToolbarItem::Edit, u"edit" },
        { ToolbarItem::Share, u"share" },
        { ToolbarItem::Search, u"search" },
    } };
};

// What an item shows: its translated label and tool tip, and the symbol of its icon.
struct ToolbarItemLook {
    QString label;
    QString toolTip;
    QString symbolName;
};
ToolbarItemLook toolbarItemLook(ToolbarItem item);

// The verb an item performs on the selected histories; none for New and Search.
std::optional<HistoryVerb> historyVerb(ToolbarItem item);
