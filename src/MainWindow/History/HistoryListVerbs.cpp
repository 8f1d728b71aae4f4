/*
 * Gives each history verb the list offers a fixed string identifier and converts in both
 * directions by a linear search of one table. The same table, in its order, supplies the context
 * menu's items.
 */
#include "MainWindow/History/HistoryListVerbs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The table's order is the menu's order, and the array size must equal the number of entries.
constexpr std::array<std::pair<HistoryVerb, QStringView>, 13> offered = { {
    { HistoryVerb::Copy, u"copy" },
    { HistoryVerb::Paste, u"paste" },
    { HistoryVerb::CopyAsPlainText, u"copyAsPlainText" },
    { HistoryVerb::Open, u"open" },
    { HistoryVerb::OpenWith, u"openWith" },
    { HistoryVerb::ShowInFinder, u"showInFinder" },
    { HistoryVerb::QuickLook, u"quickLook" },
    { HistoryVerb::SaveAs, u"saveAs" },
    { HistoryVerb::Edit, u"edit" },
    { HistoryVerb::Share, u"share" },
    { HistoryVerb::OpenSourceURL, u"openSourceURL" },
    { HistoryVerb::ConvertToSnippet, u"convertToSnippet" },
    { HistoryVerb::Delete, u"delete" },
} };

} // namespace

bool offersHistoryVerb(HistoryVerb verb)
{
    // A verb counts as offered exactly when the table gives it a non-empty identifier.
    return !historyListIdentifier(verb).isEmpty();
}

QString historyListIdentifier(HistoryVerb verb)
{
    const auto found
        = std::find_if(offered.begin(), offered.end(), [verb](const auto& entry) { return entry.first == verb; });
    return found != offered.end() ? found->second.toString() : QString();
}

std::optional<HistoryVerb> historyListVerb(QStringView identifier)
{
    const auto found = std::find_if(
        offered.begin(), offered.end(), [identifier](const auto& entry) { return entry.second == identifier; });
    return found != offered.end() ? std::optional(found->first) : std::nullopt;
}

QList<HistoryVerbItem> historyContextMenuItems()
{
    QList<HistoryVerbItem> items;
    for (const auto& [verb, identifier] : offered) {
        // Only these two verbs carry the separator flag.
        const bool separator = verb == HistoryVerb::OpenSourceURL || verb == HistoryVerb::Delete;
        items.append({ verb, identifier.toString(), separator });
    }
    return items;
}
