// History metadata JSON on any bytes: no crash, and what it reads writes back to JSON that reads the same.
#include "FuzzSupport.h"
#include "Store/History/HistoryMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto metadata = HistoryMetadata::fromJson(FuzzSupport::bytes(data, size));
    if (!metadata) {
        return 0;
    }
    const QByteArray json = metadata->toJson();
    const auto again = HistoryMetadata::fromJson(json);
    FuzzSupport::check(
        again.has_value(), QStringLiteral("written metadata does not read: %1").arg(QString::fromUtf8(json)));
    FuzzSupport::check(
        *again == *metadata, QStringLiteral("metadata changed through JSON: %1").arg(QString::fromUtf8(json)));
    return 0;
}
