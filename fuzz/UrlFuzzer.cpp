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
    for (const QUrl& candidate : { url.value_or(QUrl()), QUrl(text), QUrl(text, QUrl::StrictMode) }) {
        const auto host = displayHost(candidate);
        FuzzSupport::check(!host || !host->isEmpty(), QStringLiteral("empty display host for %1").arg(text));
    }
    return 0;
}
