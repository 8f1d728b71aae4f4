#include "MainWindow/History/HistoryValidation.h"

#include "Extensions/LenientURL.h"
#include "Store/History/HistoryActions.h"

#include <algorithm>

namespace {

bool any(const QList<History>& histories, const std::function<bool(const History&)>& test)
{
    return std::any_of(histories.cbegin(), histories.cend(), test);
}

bool anyOfType(const QList<History>& histories, std::initializer_list<ContentType> types)
{
    return any(histories, [&](const History& history) {
        return std::find(types.begin(), types.end(), history.contentType) != types.end();
    });
}

bool isEmptyColor(const History& history)
{
    return history.contentType == ContentType::Color && history.title.isEmpty();
}

bool hasWebSource(const History& history)
{
    if (!history.metadata.sourceURL) {
        return false;
    }
    const auto url = lenientURL(*history.metadata.sourceURL);
    return url
        && (url->scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
            || url->scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
}

bool isShareable(ContentType type)
{
    return type != ContentType::Data && type != ContentType::Color;
}

} // namespace

bool hasPlainTextForm(ContentType type)
{
    return type == ContentType::PlainText || type == ContentType::URL || type == ContentType::RTF
        || type == ContentType::Color;
}

bool historyActionApplies(
    HistoryAction action, const QList<History>& targets, const HistoryActionAvailability& availability)
{
    if (targets.isEmpty()) {
        return false;
    }
    const auto withPlainText = [](const History& history) { return hasPlainTextForm(history.contentType); };
    switch (action) {
    case HistoryAction::Copy:
    case HistoryAction::QuickLook:
    case HistoryAction::Delete:
        return true;
    case HistoryAction::Paste:
        return availability.canPaste;
    case HistoryAction::CopyAsPlainText:
        return any(targets, withPlainText) && !(targets.size() == 1 && isEmptyColor(targets.first()));
    case HistoryAction::Open:
        return anyOfType(targets, { ContentType::URL, ContentType::File });
    case HistoryAction::OpenWith:
        return availability.hasOpenWithMenu;
    case HistoryAction::ShowInFinder:
        return anyOfType(targets, { ContentType::File });
    case HistoryAction::SaveAs:
        return anyOfType(targets, { ContentType::Image });
    case HistoryAction::Edit:
        return availability.canEdit && targets.size() == 1 && withPlainText(targets.first())
            && !isEmptyColor(targets.first());
    case HistoryAction::Share:
        return any(targets, [](const History& history) { return isShareable(history.contentType); });
    case HistoryAction::OpenSourceURL:
        return any(targets, hasWebSource);
    case HistoryAction::ConvertToSnippet:
        return any(targets, withPlainText);
    }
    return false;
}

bool toolbarItemApplies(ToolbarItem item, const QList<History>& selected, const HistoryActionAvailability& availability)
{
    if (selected.isEmpty()) {
        return false;
    }
    const auto withPlainText = [](const History& history) { return hasPlainTextForm(history.contentType); };
    switch (item) {
    case ToolbarItem::New:
    case ToolbarItem::Copy:
    case ToolbarItem::QuickLook:
    case ToolbarItem::Search:
        return true;
    case ToolbarItem::CopyAsPlainText:
        return any(selected, withPlainText);
    case ToolbarItem::Edit:
        return availability.canEdit && any(selected, withPlainText);
    case ToolbarItem::Open:
        return any(selected, [](const History& history) { return openableLink(history.title).has_value(); })
            || anyOfType(selected, { ContentType::File });
    case ToolbarItem::OpenWith:
        return availability.hasOpenWithMenu;
    case ToolbarItem::ShowInFinder:
        return anyOfType(selected, { ContentType::File });
    case ToolbarItem::Share:
        return any(selected, [](const History& history) { return isShareable(history.contentType); });
    }
    return false;
}
