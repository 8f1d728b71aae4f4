#include "Store/PasteboardItem/ContentHash.h"

#include "Extensions/DataHashing.h"
#include "Extensions/PasteboardType.h"

QString contentHash(const QList<PasteboardItemData>& items)
{
    const QString fileURL(PasteboardType::fileURL);
    Sha256Hasher hash;
    for (const PasteboardItemData& item : items) {
        const QStringList types = item.types();
        const bool hasFileURL = types.contains(fileURL);
        for (const QString& t : types) {
            if (PasteboardType::contentHashSkippedTypes().contains(t)) {
                continue;
            }
            if (hasFileURL && PasteboardType::contentHashFileIconTypes().contains(t)) {
                continue;
            }
            hash.addData(t.toUtf8());
            if (const auto data = item.data(t)) {
                hash.addData(*data);
            }
        }
    }
    return hash.hexResult();
}
