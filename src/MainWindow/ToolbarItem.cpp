/*
 * Maps each toolbar item to its display data and to the history verb it stands for.
 * toolbarItemLook gives each item a translated label, a tool tip and a symbol name, and
 * historyVerb returns the matching verb, or none for items that are not verbs.
 */
#include "MainWindow/ToolbarItem.h"

#include <QCoreApplication>

namespace {

// Free functions have no QObject tr, so this wraps translate with the fixed context "ToolbarItem"
// for every string below.
QString tr(const char* text)
{
    return QCoreApplication::translate("ToolbarItem", text);
}

} // namespace

ToolbarItemLook toolbarItemLook(ToolbarItem item)
{
    switch (item) {
    case ToolbarItem::New:
        // Each look is the label, the tool tip, then the icon's symbol name, which is not
        // translated.
        return { tr("New"), tr("Add new snippet or folder"), QStringLiteral("plus") };
    case ToolbarItem::Copy:
        return { tr("Copy"), tr("Copy selected content"), QStringLiteral("doc.on.doc") };
    case ToolbarItem::CopyAsPlainText:
        return { tr("Copy As Plain Text"), tr("Copy selected histories as plain text"),
            QStringLiteral("square.on.square") };
    case ToolbarItem::Open:
        return { tr("Open"), tr("Open selected URLs and files"), QStringLiteral("macwindow.and.cursorarrow") };
    case ToolbarItem::OpenWith:
        return { tr("Open With"), tr("Open selected files with selected app"),
            QStringLiteral("filemenu.and.cursorarrow") };
    case ToolbarItem::ShowInFinder:
        return { tr("Show In File Manager"), tr("Show selected files and folders in the file manager"),
            QStringLiteral("macwindow.on.rectangle") };
    case ToolbarItem::QuickLook:
        return { tr("Preview"), tr("Preview selected history"), QStringLiteral("eye") };
    case ToolbarItem::Edit:
        return { tr("Edit"), tr("Edit selected plain text or rich text"), QStringLiteral("square.and.pencil") };
    case ToolbarItem::Share:
        return { tr("Share"), tr("Share selected content"), QStringLiteral("square.and.arrow.up") };
    case ToolbarItem::Search:
        return { tr("Search"), tr("Search clipboard history and snippets"), QStringLiteral("magnifyingglass") };
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; all
    // three strings are then empty.
    return {};
}

std::optional<HistoryVerb> historyVerb(ToolbarItem item)
{
    switch (item) {
    case ToolbarItem::Copy:
        return HistoryVerb::Copy;
    case ToolbarItem::CopyAsPlainText:
        return HistoryVerb::CopyAsPlainText;
    case ToolbarItem::Open:
        return HistoryVerb::Open;
    case ToolbarItem::OpenWith:
        return HistoryVerb::OpenWith;
    case ToolbarItem::ShowInFinder:
        return HistoryVerb::ShowInFinder;
    case ToolbarItem::QuickLook:
        return HistoryVerb::QuickLook;
    case ToolbarItem::Edit:
        return HistoryVerb::Edit;
    case ToolbarItem::Share:
        return HistoryVerb::Share;
    // New and Search have no verb and fall through to none.
    case ToolbarItem::New:
    case ToolbarItem::Search:
        break;
    }
    return std::nullopt;
}
