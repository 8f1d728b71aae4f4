/*
 * Derives a history's per-row traits from its kind, title, file count and source address, so that
 * verbs can be checked without the full record.
 */
#include "Store/History/HistoryTraits.h"

#include "Extensions/LenientURL.h"

#include <algorithm>
#include <climits>

namespace {

bool isCopiedFromWebPage(const std::optional<QString>& sourceURL)
{
    // An absent or unparseable address has an empty scheme and so is no web source; the scheme is
    // compared in lower case.
    const auto url = sourceURL ? lenientURL(*sourceURL) : std::nullopt;
    const QString scheme = url ? url->scheme().toLower() : QString();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

HistoryTraits HistoryTraits::of(const History& history)
{
    return of(history.contentType, history.title, history.metadata.files ? history.metadata.files->size() : 0,
        history.metadata.sourceURL);
}

HistoryTraits HistoryTraits::of(
    ContentType kind, const QString& title, qsizetype fileCount, const std::optional<QString>& sourceURL)
{
    // A colour with an empty title has no plain text. fileCount is 0 for every kind but File, and
    // is clamped to INT_MAX to fit the int field.
    return { .kind = kind,
        .hasPlainText = hasPlainTextForm(kind) && !(kind == ContentType::Color && title.isEmpty()),
        .hasWebSource = isCopiedFromWebPage(sourceURL),
        .fileCount = kind == ContentType::File ? static_cast<int>(std::min<qsizetype>(fileCount, INT_MAX)) : 0 };
}

QList<HistoryTraits> historyTraits(const QList<History>& histories)
{
    QList<HistoryTraits> traits;
    traits.reserve(histories.size());
    for (const History& history : histories) {
        traits.append(HistoryTraits::of(history));
    }
    return traits;
}
