#pragma once

#include "Settings/RawValue.h"

#include <QString>

// The commands of the snippet list's context menu; the raw value is the menu item's identifier.
enum class SnippetAction { Copy, Duplicate, MoveTo, Delete };

template <> struct RawValueTable<SnippetAction> {
    static constexpr std::array<std::pair<SnippetAction, QStringView>, 4> entries = { {
        { SnippetAction::Copy, u"copy" },
        { SnippetAction::Duplicate, u"duplicate" },
        { SnippetAction::MoveTo, u"moveTo" },
        { SnippetAction::Delete, u"delete" },
    } };
};

// "Copy", "Duplicate", "Move to", "Delete", translated.
QString snippetActionTitle(SnippetAction action);
QString snippetActionSymbolName(SnippetAction action);
