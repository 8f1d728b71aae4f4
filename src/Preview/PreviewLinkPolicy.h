#pragma once

#include <QList>
#include <QUrl>

// What a click on a link in a preview does. Copied text is untrusted: only web and mail links open, and
// files only when they are the history's own copied files (the links of its file list).
enum class PreviewLinkAction {
    Ignore,
    Open, // in the desktop's application for it
    RevealFile, // select it in the file manager (Ctrl held)
};

PreviewLinkAction previewLinkAction(const QUrl& url, const QList<QUrl>& ownFiles, Qt::KeyboardModifiers held);
