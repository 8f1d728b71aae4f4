#pragma once

#include "HistoryRow/HistoryVerbMenu.h"
#include "Settings/RawValue.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;

// What the context menus of the paste stack and of the recent-histories panel offer, in menu order. The raw
// values are the menu items' identifiers.
enum class PasteStackAction { Paste, PasteAsPlainText, Open, ShowInFinder, QuickLook, Delete };

template <> struct RawValueTable<PasteStackAction> {
    static constexpr std::array<std::pair<PasteStackAction, QStringView>, 6> entries = { {
        { PasteStackAction::Paste, u"paste" },
        { PasteStackAction::PasteAsPlainText, u"pasteAsPlainText" },
        { PasteStackAction::Open, u"open" },
        { PasteStackAction::ShowInFinder, u"showInFinder" },
        { PasteStackAction::QuickLook, u"quickLook" },
        { PasteStackAction::Delete, u"deleteFromPasteStack" },
    } };
};

HistoryVerb historyVerb(PasteStackAction action);

// The menu's items: the actions in order, a separator before Delete.
QList<HistoryVerbItem> pasteStackMenuItems();

// Shows an item of that menu when its verb applies to the histories it would act on and hides it otherwise
// (none: every item hidden); the Open item is titled as configureOpenItem says, `openItem` giving the
// application of the one link or file.
void validatePasteStackItem(
    QAction& item, const QList<HistoryTraits>& targets, const std::function<OpenWith::OpenItem()>& openItem);
