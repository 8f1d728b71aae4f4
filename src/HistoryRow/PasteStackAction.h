#pragma once

#include "Platform/Desktop/OpenWith.h"
#include "Settings/RawValue.h"
#include "Store/History/History.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;

// What the context menus of the paste stack and of the recent-histories panel do to the clicked or
// selected histories. The raw values are the menu items' identifiers.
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

// "Paste", "Paste As Plain Text", "Open", "Show In File Manager", "Preview", "Delete".
QString title(PasteStackAction action);
// The symbol of the item's icon (see symbolIcon).
QString symbolName(PasteStackAction action);

// Whether a history has a plain-text form to paste: text, links, rich text and colours.
bool hasPlainText(const History& history);

// Appends one item per action in their order, a separator before Delete, each identified by its raw value;
// choosing one calls `perform` with it. Returns the items.
QList<QAction*> addPasteStackActions(QMenu& menu, const std::function<void(PasteStackAction)>& perform);

// The action an item stands for, from its identifier; none for any other item.
std::optional<PasteStackAction> pasteStackActionOf(const QAction& action);

// Shows or hides an action's item for the histories it would act on (hidden when there are none): Paste,
// Preview and Delete always; Paste As Plain Text when one has plain text; Show In File Manager when one is a
// file; Open when one is a link or a file. Open takes the title and icon `openItem` gives when it acts on
// exactly one link, or one file history of one file, and "Open" with its own icon otherwise.
void validatePasteStackAction(QAction& item, PasteStackAction action, const QList<History>& histories,
    const std::function<OpenWith::OpenItem(const History&)>& openItem);
