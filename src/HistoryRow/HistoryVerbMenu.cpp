/*
 * Turns a window's verb list into QMenu actions and tags each action with its verb in a dynamic Qt
 * property, which historyVerbOf reads back later. configureOpenItem retitles the Open action for a
 * selection, asking the caller's lookup only when one link or one single-file history is targeted.
 */
#include "HistoryRow/HistoryVerbMenu.h"

#include "Widgets/ActionValidation.h"
#include "Widgets/LiteralText.h"
#include "Widgets/SymbolIcon.h"

#include <QAction>
#include <QMenu>

namespace {

// The dynamic property name shared by setHistoryVerb and historyVerbOf.
constexpr char verbProperty[] = "historyVerb";

} // namespace

QList<QAction*> addHistoryVerbItems(
    QMenu& menu, const QList<HistoryVerbItem>& items, const std::function<void(HistoryVerb)>& perform)
{
    QList<QAction*> added;
    for (const HistoryVerbItem& entry : items) {
        if (entry.separatorBefore) {
            menu.addSeparator();
        }
        QAction* item = menu.addAction(symbolIcon(historyVerbSymbol(entry.verb)), historyVerbTitle(entry.verb));
        setActionIdentifier(*item, entry.identifier);
        setHistoryVerb(*item, entry.verb);
        // With the menu as context, the connection goes when the menu is destroyed; `perform` is
        // copied into the lambda.
        QObject::connect(item, &QAction::triggered, &menu, [perform, verb = entry.verb] { perform(verb); });
        added.append(item);
    }
    return added;
}

std::optional<HistoryVerb> historyVerbOf(const QAction& item)
{
    const QVariant verb = item.property(verbProperty);
    // An action never tagged has no such property, so the variant is invalid and no verb is given;
    // the verb is stored as its int value.
    return verb.isValid() ? std::optional(static_cast<HistoryVerb>(verb.toInt())) : std::nullopt;
}

void setHistoryVerb(QAction& item, HistoryVerb verb)
{
    item.setProperty(verbProperty, static_cast<int>(verb));
}

bool opensOneItem(const QList<HistoryTraits>& targets)
{
    if (targets.size() != 1) {
        return false;
    }
    const HistoryTraits& target = targets.first();
    // A file history qualifies only with exactly one file: one naming two files keeps plain
    // "Open".
    return target.kind == ContentType::URL || (target.kind == ContentType::File && target.fileCount == 1);
}

void configureOpenItem(
    QAction& item, const QList<HistoryTraits>& targets, const std::function<OpenWith::OpenItem()>& openItem)
{
    // Every call starts from the plain item, so an application named for an earlier selection
    // never stays.
    OpenWith::OpenItem open{ historyVerbTitle(HistoryVerb::Open), symbolIcon(historyVerbSymbol(HistoryVerb::Open)) };
    if (openItem && opensOneItem(targets)) {
        open = openItem();
    }
    item.setText(literalMenuText(open.title)); // names an application
    item.setIcon(open.icon);
}
