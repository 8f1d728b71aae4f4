#include "PasteList/PasteListAction.h"

HistoryVerb historyVerb(PasteListAction action)
{
    switch (action) {
    case PasteListAction::Paste:
        return HistoryVerb::Paste;
    case PasteListAction::PasteAsPlainText:
        return HistoryVerb::PasteAsPlainText;
    case PasteListAction::Open:
        return HistoryVerb::Open;
    case PasteListAction::OpenWith:
        return HistoryVerb::OpenWith;
    case PasteListAction::ShowInFinder:
        return HistoryVerb::ShowInFinder;
    case PasteListAction::QuickLook:
        return HistoryVerb::QuickLook;
    case PasteListAction::Share:
        return HistoryVerb::Share;
    case PasteListAction::OpenSourceURL:
        return HistoryVerb::OpenSourceURL;
    case PasteListAction::Delete:
        break;
    }
    return HistoryVerb::Delete;
}

QList<HistoryVerbItem> pasteListMenuItems()
{
    return historyVerbItems<PasteListAction>({ PasteListAction::OpenSourceURL, PasteListAction::Delete });
}
