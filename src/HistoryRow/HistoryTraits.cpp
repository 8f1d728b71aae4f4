/*
 * Sums up a history as the few flags that verb decisions need, so those decisions work on
 * HistoryTraits alone.
 */
#include "HistoryRow/HistoryTraits.h"

#include "Extensions/LenientURL.h"
#include "Store/History/HistoryActions.h"

namespace {

bool isCopiedFromWebPage(const History& history)
{
    // An absent or unparsable source URL gives an empty scheme and so false; the scheme is
    // lowercased, so "HTTPS" counts too.
    const auto url = history.metadata.sourceURL ? lenientURL(*history.metadata.sourceURL) : std::nullopt;
    const QString scheme = url ? url->scheme().toLower() : QString();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

bool hasPlainTextForm(ContentType kind)
{
    switch (kind) {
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

HistoryTraits HistoryTraits::of(const History& history)
{
    // A colour with an empty title has a plain-text kind but no plain text of its own; fileCount
    // is 0 for non-file histories and for a file history without a file list.
    return { .kind = history.contentType,
        .hasPlainText = hasPlainTextForm(history.contentType)
            && !(history.contentType == ContentType::Color && history.title.isEmpty()),
        .fileCount
        = history.contentType == ContentType::File ? history.metadata.files.value_or(QStringList()).size() : 0,
        .titleIsLink = openableLink(history.title).has_value(),
        .hasWebSource = isCopiedFromWebPage(history) };
}

// One traits value per history, in the same order.
QList<HistoryTraits> historyTraits(const QList<History>& histories)
{
    QList<HistoryTraits> traits;
    traits.reserve(histories.size());
    for (const History& history : histories) {
        traits.append(HistoryTraits::of(history));
    }
    return traits;
}
