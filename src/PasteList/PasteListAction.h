#pragma once

#include "HistoryRow/HistoryVerbMenu.h"
#include "Settings/RawValue.h"

#include <QList>

// What the context menu of a paste-list row offers, in menu order. The raw value is also the menu item's
// identifier.
enum class PasteListAction {
    Paste,
    PasteAsPlainText,
    Open,
    OpenWith,
    ShowInFinder,
    QuickLook,
    Share,
    OpenSourceURL,
    Delete,
};

template <> struct RawValueTable<PasteListAction> {
    static constexpr std::array<std::pair<PasteListAction, QStringView>, 9> entries = { {
        { PasteListAction::Paste, u"paste" },
        { PasteListAction::PasteAsPlainText, u"pasteAsPlainText" },
        { PasteListAction::Open, u"open" },
        { PasteListAction::OpenWith, u"openWith" },
        { PasteListAction::ShowInFinder, u"showInFinder" },
        { PasteListAction::QuickLook, u"quickLook" },
        { PasteListAction::Share, u"share" },
        { PasteListAction::OpenSourceURL, u"openSourceURL" },
        { PasteListAction::Delete, u"deleteFromPasteList" },
    } };
};

HistoryVerb historyVerb(PasteListAction action);

// The menu's items: the actions in order, separators before Open Source URL and before Delete.
QList<HistoryVerbItem> pasteListMenuItems();
