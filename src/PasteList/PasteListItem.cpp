#include "PasteList/PasteListItem.h"

#include <QHashFunctions>

QUuid PasteListItem::id() const
{
    if (history) {
        return history->id;
    }
    return snippet ? snippet->id : QUuid();
}

bool PasteListItem::operator==(const PasteListItem& other) const
{
    return history == other.history && snippet == other.snippet;
}

size_t qHash(const PasteListItem& item, size_t seed)
{
    seed = item.history ? qHashMulti(seed, 1, item.history->id, item.history->metadata) : qHashMulti(seed, 0);
    return item.snippet ? qHashMulti(seed, 1, item.snippet->id) : qHashMulti(seed, 0);
}
