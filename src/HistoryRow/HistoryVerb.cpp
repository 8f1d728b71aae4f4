/*
 * Gives each HistoryVerb its translated title and symbol name, and decides whether a verb applies
 * to a selection summarised as HistoryTraits. The menu rules live in the switch of
 * historyVerbApplies; onToolbar loosens only Copy As Plain Text and Edit and hands every other
 * verb back to the menu rules. An empty target list rules out every verb in either place before
 * any of those rules run.
 */
#include "HistoryRow/HistoryVerb.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace {

// Every title is translated under the "HistoryVerb" context.
QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryVerb", text);
}

// False for an empty list.
bool any(const QList<HistoryTraits>& targets, const std::function<bool(const HistoryTraits&)>& test)
{
    return std::any_of(targets.cbegin(), targets.cend(), test);
}

bool anyOfKind(const QList<HistoryTraits>& targets, std::initializer_list<ContentType> kinds)
{
    return any(targets,
        [&](const HistoryTraits& target) { return std::find(kinds.begin(), kinds.end(), target.kind) != kinds.end(); });
}

bool withPlainTextForm(const HistoryTraits& target)
{
    return hasPlainTextForm(target.kind);
}

// HistoryTraits::of clears hasPlainText for a colour only when its title is empty, so this picks
// out untitled colours.
bool isColorWithoutTitle(const HistoryTraits& target)
{
    return target.kind == ContentType::Color && !target.hasPlainText;
}

// Compared with the menu, the toolbar drops the lone-untitled-colour exclusion for Copy As Plain
// Text, and Edit needs only a plain-text kind among any number of targets: with two text histories
// selected and an editor, Edit applies on the toolbar but not in the menu.
bool onToolbar(HistoryVerb verb, const QList<HistoryTraits>& targets, const HistoryVerbConditions& conditions)
{
    switch (verb) {
    case HistoryVerb::CopyAsPlainText:
        return any(targets, withPlainTextForm);
    case HistoryVerb::Edit:
        return conditions.canEdit && any(targets, withPlainTextForm);
    default:
        // Called only from historyVerbApplies after its empty check, so this recursion is never
        // reached with no targets.
        return historyVerbApplies(verb, targets, conditions, HistoryVerbPlace::Menu);
    }
}

} // namespace

QString historyVerbTitle(HistoryVerb verb)
{
    switch (verb) {
    case HistoryVerb::Copy:
        return tr("Copy");
    case HistoryVerb::Paste:
        return tr("Paste");
    case HistoryVerb::CopyAsPlainText:
        return tr("Copy As Plain Text");
    case HistoryVerb::PasteAsPlainText:
        return tr("Paste As Plain Text");
    case HistoryVerb::Open:
        return tr("Open");
    case HistoryVerb::OpenWith:
        return tr("Open With");
    case HistoryVerb::ShowInFinder:
        return tr("Show In File Manager");
    case HistoryVerb::QuickLook:
        return tr("Preview");
    case HistoryVerb::SaveAs:
        // The ellipsis is appended after translation, so translators see only the words.
        return tr("Save As") + QChar(0x2026);
    case HistoryVerb::Edit:
        return tr("Edit") + QChar(0x2026);
    case HistoryVerb::Share:
        return tr("Share");
    case HistoryVerb::OpenSourceURL:
        return tr("Open Source URL");
    case HistoryVerb::ConvertToSnippet:
        return tr("Convert to Snippet");
    // Delete leaves the switch so the final return gives its title; a value outside the cases
    // would get it too.
    case HistoryVerb::Delete:
        break;
    }
    return tr("Delete");
}

QString historyVerbSymbol(HistoryVerb verb)
{
    switch (verb) {
    case HistoryVerb::Copy:
        return QStringLiteral("doc.on.doc");
    case HistoryVerb::Paste:
        return QStringLiteral("arrow.up.doc.on.clipboard");
    case HistoryVerb::CopyAsPlainText:
        return QStringLiteral("square.on.square");
    case HistoryVerb::PasteAsPlainText:
        return QStringLiteral("doc.on.clipboard");
    case HistoryVerb::Open:
        return QStringLiteral("macwindow.and.cursorarrow");
    case HistoryVerb::OpenWith:
        return QStringLiteral("filemenu.and.cursorarrow");
    case HistoryVerb::ShowInFinder:
        return QStringLiteral("macwindow.on.rectangle");
    case HistoryVerb::QuickLook:
        return QStringLiteral("eye");
    case HistoryVerb::SaveAs:
        return QStringLiteral("square.and.arrow.down");
    case HistoryVerb::Edit:
        return QStringLiteral("square.and.pencil");
    case HistoryVerb::Share:
        return QStringLiteral("square.and.arrow.up");
    case HistoryVerb::OpenSourceURL:
        return QStringLiteral("globe");
    case HistoryVerb::ConvertToSnippet:
        return QStringLiteral("custom.append.page.badge.plus");
    case HistoryVerb::Delete:
        break;
    }
    return QStringLiteral("trash");
}

bool historyVerbApplies(HistoryVerb verb, const QList<HistoryTraits>& targets, const HistoryVerbConditions& conditions,
    HistoryVerbPlace place)
{
    // Checked before the place is looked at, so this holds for toolbars as well.
    if (targets.isEmpty()) {
        return false;
    }
    if (place == HistoryVerbPlace::Toolbar) {
        return onToolbar(verb, targets, conditions);
    }
    switch (verb) {
    case HistoryVerb::Copy:
    case HistoryVerb::QuickLook:
    case HistoryVerb::Delete:
        return true;
    case HistoryVerb::Paste:
        return conditions.canPaste;
    case HistoryVerb::PasteAsPlainText:
    case HistoryVerb::ConvertToSnippet:
        return any(targets, withPlainTextForm);
    case HistoryVerb::CopyAsPlainText:
        // A lone untitled colour gets false; the same colour selected with a text history gets
        // true, since the exclusion applies only to a single target.
        return any(targets, withPlainTextForm) && !(targets.size() == 1 && isColorWithoutTitle(targets.first()));
    case HistoryVerb::Open:
        return anyOfKind(targets, { ContentType::URL, ContentType::File });
    case HistoryVerb::OpenWith:
        return conditions.hasOpenWithMenu;
    case HistoryVerb::ShowInFinder:
        return anyOfKind(targets, { ContentType::File });
    case HistoryVerb::SaveAs:
        return anyOfKind(targets, { ContentType::Image });
    case HistoryVerb::Edit:
        // Exactly one target, and it must have plain text itself, not just a plain-text kind: an
        // untitled colour cannot be edited.
        return conditions.canEdit && targets.size() == 1 && targets.first().hasPlainText;
    case HistoryVerb::Share:
        return anyOfKind(targets,
            { ContentType::PlainText, ContentType::URL, ContentType::RTF, ContentType::Image, ContentType::File });
    case HistoryVerb::OpenSourceURL:
        return any(targets, [](const HistoryTraits& target) { return target.hasWebSource; });
    }
    // Reached only by a value outside the enumeration's cases.
    return false;
}
