/*
 * Maps each SnippetAction to what its menu item shows: a title translated in the "SnippetAction"
 * context, and a symbol name that stays untranslated. Both switches name all four enumerators, so
 * the empty string after each is returned only for a value that matches none of them.
 */
#include "MainWindow/Snippets/List/SnippetAction.h"

#include <QCoreApplication>

QString snippetActionTitle(SnippetAction action)
{
    switch (action) {
    case SnippetAction::Copy:
        return QCoreApplication::translate("SnippetAction", "Copy");
    case SnippetAction::Duplicate:
        return QCoreApplication::translate("SnippetAction", "Duplicate");
    case SnippetAction::MoveTo:
        return QCoreApplication::translate("SnippetAction", "Move to");
    case SnippetAction::Delete:
        return QCoreApplication::translate("SnippetAction", "Delete");
    }
    return {};
}

QString snippetActionSymbolName(SnippetAction action)
{
    switch (action) {
    case SnippetAction::Copy:
        return QStringLiteral("doc.on.doc");
    case SnippetAction::Duplicate:
        return QStringLiteral("note.text.badge.plus");
    case SnippetAction::MoveTo:
        return QStringLiteral("folder.badge.gearshape");
    case SnippetAction::Delete:
        return QStringLiteral("trash");
    }
    return {};
}
