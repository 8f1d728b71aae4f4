#pragma once

#include "HistoryRow/HistoryVerbMenu.h"
#include "Settings/RawValue.h"

#include <QList>

// The operations of the main window's history list, in the order of its context menu. The raw value is the
// identifier of every menu item that performs the action.
enum class HistoryAction {
    Copy,
    Paste,
    CopyAsPlainText,
    Open,
    OpenWith,
    ShowInFinder,
    QuickLook,
    SaveAs,
    Edit,
    Share,
    OpenSourceURL,
    ConvertToSnippet,
    Delete,
};

template <> struct RawValueTable<HistoryAction> {
    static constexpr std::array<std::pair<HistoryAction, QStringView>, 13> entries = { {
        { HistoryAction::Copy, u"copy" },
        { HistoryAction::Paste, u"paste" },
        { HistoryAction::CopyAsPlainText, u"copyAsPlainText" },
        { HistoryAction::Open, u"open" },
        { HistoryAction::OpenWith, u"openWith" },
        { HistoryAction::ShowInFinder, u"showInFinder" },
        { HistoryAction::QuickLook, u"quickLook" },
        { HistoryAction::SaveAs, u"saveAs" },
        { HistoryAction::Edit, u"edit" },
        { HistoryAction::Share, u"share" },
        { HistoryAction::OpenSourceURL, u"openSourceURL" },
        { HistoryAction::ConvertToSnippet, u"convertToSnippet" },
        { HistoryAction::Delete, u"delete" },
    } };
};

HistoryVerb historyVerb(HistoryAction action);
// The action of the main window that performs a verb; none for the verbs it does not offer.
std::optional<HistoryAction> historyAction(HistoryVerb verb);

// The context menu's items: the actions in order, separators before Open Source URL and before Delete.
QList<HistoryVerbItem> historyContextMenuItems();
