#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// The PNG files written to share image histories, under the cache folder (AppPaths::sharedImagesDirectory()):
// one folder per history, named by its id as upper-case UUID text, holding "Image.png". A mail program reads the
// file some time after the share handed it over, so a file stays while its history exists and this run lasts; it
// goes with its history's deletion, and what an earlier run left goes at the next start. Only entries named by
// UUID texts are ever removed. Touches files: not on the interface thread.
namespace SharedImageFiles {

// Writes the history's PNG, replacing the one an earlier share of it wrote, and gives its file. None, with the
// reason logged, when it cannot be written.
std::optional<QUrl> write(const QUuid& historyID, const QByteArray& png);

// Removes the files of the histories named (upper-case UUID texts); names without a file are passed over.
void removeForHistories(const QStringList& historyNames);

// Removes every history's files last changed before `changedBefore`; gives how many histories' files went.
int removeChangedBefore(const QDateTime& changedBefore);

} // namespace SharedImageFiles
