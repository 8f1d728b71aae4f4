#pragma once

#include "Settings/RawValue.h"

#include <QString>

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

// The menu title: "Paste", "Paste As Plain Text", "Open", "Open With", "Show In File Manager", "Preview",
// "Share", "Open Source URL", "Delete".
QString title(PasteListAction action);

// The item's symbol (see Widgets/SymbolIcon).
QString symbolName(PasteListAction action);
