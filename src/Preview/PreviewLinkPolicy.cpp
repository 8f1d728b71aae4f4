#include "Preview/PreviewLinkPolicy.h"

PreviewLinkAction previewLinkAction(const QUrl& url, const QList<QUrl>& ownFiles, Qt::KeyboardModifiers held)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
        return url.isValid() ? PreviewLinkAction::Open : PreviewLinkAction::Ignore;
    }
    if (!url.isLocalFile()) {
        return PreviewLinkAction::Ignore;
    }
    const QString path = url.toLocalFile();
    const bool own = std::any_of(
        ownFiles.cbegin(), ownFiles.cend(), [&path](const QUrl& file) { return file.toLocalFile() == path; });
    if (!own) {
        return PreviewLinkAction::Ignore;
    }
    return held.testFlag(Qt::ControlModifier) ? PreviewLinkAction::RevealFile : PreviewLinkAction::Open;
}
