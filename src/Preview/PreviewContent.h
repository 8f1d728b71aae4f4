#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <optional>

// A single copied file as the file preview shows it: its icon (by type), name, kind and size, and a thumbnail
// when one could be made.
struct FilePreview {
    QString path; // as recorded in the history
    QUrl url; // the file, which existed when the preview was made
    std::optional<qint64> size; // bytes; none for a folder or when it cannot be read
    QString typeIdentifier; // "public.folder", "com.adobe.pdf", …; empty when unknown
    std::optional<QImage> thumbnail;
};

// One computed preview: at most one of text, image and file, and the size the popover gives it, in
// device-independent pixels. Made off the main thread (see PreviewFactory) and then only read, so it can
// be shared by every preview of the same history. Colours other than the text colour are those of the
// palette current when it was made.
struct PreviewContent {
    // Formatted text: shown as it is, never read as markup; loads nothing from files or the network.
    std::shared_ptr<QTextDocument> text; // never changed once made: views show a copy
    // An image at its display size (a device pixel ratio of 2: half its pixels).
    std::optional<QImage> image;
    std::optional<FilePreview> file;
    // A link history's favicon, for the link view of the main window.
    std::optional<QImage> favicon;
    QSize size;
};
