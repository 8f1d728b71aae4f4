// Lenient URLs and the display host on any text: no crash, isURL only for text lenientURL accepts, and a
// display host is never an empty label.
#include "Extensions/DisplayHost.h"
#include "Extensions/LenientURL.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const auto url = lenientURL(text);
    if (isURL(text)) {
        FuzzSupport::check(url.has_value(), QStringLiteral("isURL holds but lenientURL gives none: %1").arg(text));
    }
    // The text as copied, and as the lenient parser and QUrl write it back.
    const QStringList candidates{ text, url.value_or(QUrl()).toString(), QUrl(text).toString(),
        QUrl(text, QUrl::StrictMode).toString(QUrl::FullyEncoded) };
    for (const QString& candidate : candidates) {
        const auto host = displayHost(candidate);
        FuzzSupport::check(!host || !host->isEmpty(), QStringLiteral("empty display host for %1").arg(candidate));
    }
    return 0;
}
