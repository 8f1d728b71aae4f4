/*
 * Combines a copy date in whole seconds with a metadata hash into one revision value.
 */
#include "Store/History/HistoryRevision.h"

#include <QHashFunctions>

size_t historyRevision(qint64 copiedAtSeconds, size_t metadataHash)
{
    return qHashMulti(0, copiedAtSeconds, metadataHash);
}

size_t historyRevision(const History& history)
{
    // Whole seconds only, so a change of the copy date within the same second gives the same
    // revision.
    return historyRevision(history.copiedAt.toSecsSinceEpoch(), qHash(history.metadata));
}
