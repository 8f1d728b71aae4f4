/*
 * Titles, icons, menu building and visibility rules for the paste stack's menu actions, working on
 * whole History values rather than traits. addPasteStackActions adds one action per enumeration
 * case, identified by its raw value, which pasteStackActionOf reads back; validatePasteStackAction
 * then shows or hides an action for the current histories and, for Open, sets its title and icon.
 */
#include "HistoryRow/PasteStackAction.h"

#include "Widgets/ActionValidation.h"
#include "Widgets/SymbolIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

namespace {

// A file history without a file list, or with other than one file, does not count; neither does
// more than one history.
bool isSingleOpenableItem(const QList<History>& histories)
{
    if (histories.size() != 1) {
        return false;
    }
    const History& history = histories.first();
    return history.contentType == ContentType::URL
        || (history.contentType == ContentType::File && history.metadata.files && history.metadata.files->size() == 1);
}

bool anyOf(const QList<History>& histories, const std::function<bool(const History&)>& test)
{
    return std::any_of(histories.cbegin(), histories.cend(), test);
}

} // namespace

// Titles are translated under the "PasteStackAction" context.
QString title(PasteStackAction action)
{
    switch (action) {
    case PasteStackAction::Paste:
        return QCoreApplication::translate("PasteStackAction", "Paste");
    case PasteStackAction::PasteAsPlainText:
        return QCoreApplication::translate("PasteStackAction", "Paste As Plain Text");
    case PasteStackAction::Open:
        return QCoreApplication::translate("PasteStackAction", "Open");
    case PasteStackAction::ShowInFinder:
        return QCoreApplication::translate("PasteStackAction", "Show In File Manager");
    case PasteStackAction::QuickLook:
        return QCoreApplication::translate("PasteStackAction", "Preview");
    case PasteStackAction::Delete:
        // Delete leaves the switch so the final return gives its title; a value outside the cases
        // would get it too.
        break;
    }
    return QCoreApplication::translate("PasteStackAction", "Delete");
}

QString symbolName(PasteStackAction action)
{
    switch (action) {
    case PasteStackAction::Paste:
        return QStringLiteral("arrow.up.doc.on.clipboard");
    case PasteStackAction::PasteAsPlainText:
        return QStringLiteral("doc.on.clipboard");
    case PasteStackAction::Open:
        return QStringLiteral("macwindow.and.cursorarrow");
    case PasteStackAction::ShowInFinder:
        return QStringLiteral("macwindow.on.rectangle");
    case PasteStackAction::QuickLook:
        return QStringLiteral("eye");
    case PasteStackAction::Delete:
        break;
    }
    return QStringLiteral("trash");
}

// Goes by kind alone: a colour counts even with an empty title.
bool hasPlainText(const History& history)
{
    switch (history.contentType) {
    case ContentType::PlainText:
    case ContentType::URL:
    case ContentType::RTF:
    case ContentType::Color:
        return true;
    case ContentType::Data:
    case ContentType::Image:
    case ContentType::File:
        break;
    }
    return false;
}

QList<QAction*> addPasteStackActions(QMenu& menu, const std::function<void(PasteStackAction)>& perform)
{
    QList<QAction*> items;
    // Actions follow the order of allCases, with a separator added only before Delete.
    for (const PasteStackAction action : allCases<PasteStackAction>()) {
        if (action == PasteStackAction::Delete) {
            menu.addSeparator();
        }
        QAction* item = menu.addAction(symbolIcon(symbolName(action)), title(action));
        // The raw value as identifier is what pasteStackActionOf turns back into the case.
        setActionIdentifier(*item, rawValue(action));
        QObject::connect(item, &QAction::triggered, &menu, [perform, action] { perform(action); });
        items.append(item);
    }
    return items;
}

std::optional<PasteStackAction> pasteStackActionOf(const QAction& action)
{
    return fromRawValue<PasteStackAction>(actionIdentifier(action));
}

void validatePasteStackAction(QAction& item, PasteStackAction action, const QList<History>& histories,
    const std::function<OpenWith::OpenItem(const History&)>& openItem)
{
    // No histories hides every action; Paste, Preview and Delete need nothing more than one
    // history.
    bool visible = !histories.isEmpty();
    switch (action) {
    case PasteStackAction::Paste:
    case PasteStackAction::QuickLook:
    case PasteStackAction::Delete:
        break;
    case PasteStackAction::PasteAsPlainText:
        visible = visible && anyOf(histories, hasPlainText);
        break;
    case PasteStackAction::ShowInFinder:
        visible = visible && anyOf(histories, [](const History& h) { return h.contentType == ContentType::File; });
        break;
    case PasteStackAction::Open: {
        visible = visible && anyOf(histories, [](const History& h) {
            return h.contentType == ContentType::URL || h.contentType == ContentType::File;
        });
        // Every new set of targets starts from the plain item, so no earlier target's application stays.
        OpenWith::OpenItem open{ title(PasteStackAction::Open), symbolIcon(symbolName(PasteStackAction::Open)) };
        // `openItem` may be empty; it is asked only for a single link, or a single file history
        // naming exactly one file, so one file history with two files keeps plain "Open".
        if (visible && openItem && isSingleOpenableItem(histories)) {
            open = openItem(histories.first());
        }
        item.setText(open.title);
        item.setIcon(open.icon);
        break;
    }
    }
    // Set last, after Open is retitled, so Open gets its text and icon even when it ends up
    // hidden.
    item.setVisible(visible);
}
