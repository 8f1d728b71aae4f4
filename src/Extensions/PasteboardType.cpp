#include "Extensions/PasteboardType.h"

namespace PasteboardType {

const QStringList& imageTypes()
{
    static const QStringList types = { png, tiff, icns, jpeg, heic };
    return types;
}

const QSet<QString>& contentHashSkippedTypes()
{
    static const QSet<QString> types = { chromiumSourceRfhToken };
    return types;
}

const QSet<QString>& contentHashFileIconTypes()
{
    static const QSet<QString> types = { icns };
    return types;
}

} // namespace PasteboardType
