#include "PasteboardMonitor/CapturedCopy.h"

#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/PasteboardAccess.h"

std::optional<CapturedCopy> CapturedCopy::classify(QList<PasteboardItemData> items)
{
    if (items.isEmpty()) {
        return std::nullopt;
    }
    CapturedCopy copy;
    const QStringList firstTypes = firstItemTypes(items);
    const std::optional<QString> text = textContent(items);
    copy.contentType = ::contentType(firstTypes, text);
    copy.title = text.value_or(QString());
    copy.isRemote = firstTypes.contains(QString(PasteboardType::remoteClipboard));
    copy.sourceBundleIdentifier = ::sourceBundleIdentifier(items);
    copy.items = std::move(items);
    return copy;
}

void CapturedCopy::measure()
{
    hash = contentHash(items);
    metadata = historyMetadata(items, contentType);
}

std::optional<CapturedCopy> CapturedCopy::from(QList<PasteboardItemData> items)
{
    std::optional<CapturedCopy> copy = classify(std::move(items));
    if (copy) {
        copy->measure();
    }
    return copy;
}

bool CapturedCopy::needsRunningApplications(const std::optional<RunningApplication>& front) const
{
    return !isRemote && front && !front->bundleIdentifier.isEmpty() && sourceBundleIdentifier;
}

std::optional<RunningApplication> CapturedCopy::sourceApplication(
    const std::optional<RunningApplication>& front, const QList<RunningApplication>& running) const
{
    if (isRemote) {
        return remoteClipboardApplication();
    }
    if (!front || front->bundleIdentifier.isEmpty()) {
        return std::nullopt;
    }
    if (sourceBundleIdentifier) {
        for (const RunningApplication& application : running) {
            if (application.bundleIdentifier == *sourceBundleIdentifier) {
                return application;
            }
        }
    }
    return front;
}

const RunningApplication& CapturedCopy::remoteClipboardApplication()
{
    // The remote-clipboard marker never occurs on Linux, but a copy carrying it is still attributed to
    // one "Remote Clipboard" application rather than to whatever window is in front.
    static const RunningApplication application{ QString(PasteboardType::remoteClipboard),
        QStringLiteral("Remote Clipboard"), QStringLiteral("network-workgroup"), 0 };
    return application;
}
