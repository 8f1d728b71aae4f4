#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

// What a copied file's row keeps to find the file again. Linux has no sandbox bookmarks: the bookmark
// is the file URL itself, and resolving it fails once the file is gone, which is what the readers and
// the write-back rely on to pass a deleted file over.
namespace FileBookmark {

// A bookmark for a local file URL; none for anything else.
std::optional<QByteArray> make(const QUrl& url);

// The file URL when the bookmark names a local file that still exists.
std::optional<QUrl> resolve(const QByteArray& bookmark);

} // namespace FileBookmark
