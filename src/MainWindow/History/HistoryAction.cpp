#include "MainWindow/History/HistoryAction.h"

HistoryVerb historyVerb(HistoryAction action)
{
    switch (action) {
    case HistoryAction::Copy:
        return HistoryVerb::Copy;
    case HistoryAction::Paste:
        return HistoryVerb::Paste;
    case HistoryAction::CopyAsPlainText:
        return HistoryVerb::CopyAsPlainText;
    case HistoryAction::Open:
        return HistoryVerb::Open;
    case HistoryAction::OpenWith:
        return HistoryVerb::OpenWith;
    case HistoryAction::ShowInFinder:
        return HistoryVerb::ShowInFinder;
    case HistoryAction::QuickLook:
        return HistoryVerb::QuickLook;
    case HistoryAction::SaveAs:
        return HistoryVerb::SaveAs;
    case HistoryAction::Edit:
        return HistoryVerb::Edit;
    case HistoryAction::Share:
        return HistoryVerb::Share;
    case HistoryAction::OpenSourceURL:
        return HistoryVerb::OpenSourceURL;
    case HistoryAction::ConvertToSnippet:
        return HistoryVerb::ConvertToSnippet;
    case HistoryAction::Delete:
        break;
    }
    return HistoryVerb::Delete;
}

std::optional<HistoryAction> historyAction(HistoryVerb verb)
{
    for (const HistoryAction action : allCases<HistoryAction>()) {
        if (historyVerb(action) == verb) {
            return action;
        }
    }
    return std::nullopt;
}

QList<HistoryVerbItem> historyContextMenuItems()
{
    return historyVerbItems<HistoryAction>({ HistoryAction::OpenSourceURL, HistoryAction::Delete });
}
