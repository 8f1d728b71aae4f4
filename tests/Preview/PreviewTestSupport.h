/*
 * Builds the histories, pasteboard rows, files on disk and preview environment that the preview
 * tests turn into previews. Each history and each row gets a fresh UUID, so two calls never share
 * an id. fileRow and filesMetadata pair with writeFile: writeFile puts a real file in a temporary
 * folder, and they then refer to its path.
 */
#pragma once

#include "Core/Clock.h"
#include "Extensions/PasteboardType.h"
#include "Preview/PreviewEnvironment.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/FileBookmark.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"

#include <QFile>
#include <QTemporaryDir>

// Histories, rows, files and the environment the preview tests build previews from.
namespace PreviewTestSupport {

inline History makeHistory(ContentType type, const QString& title = {}, HistoryMetadata metadata = {})
{
    History history;
    history.id = QUuid::createUuid();
    history.contentType = type;
    history.title = title;
    history.metadata = std::move(metadata);
    history.copiedAt = Clock::now();
    return history;
}

inline PasteboardItem makeRow(const QString& type, const QByteArray& data = {}, std::optional<QByteArray> bookmark = {})
{
    PasteboardItem row;
    row.id = QUuid::createUuid();
    row.type = type;
    row.data = data;
    row.bookmarkData = std::move(bookmark);
    return row;
}

// The file-URL row of a copied file.
inline PasteboardItem fileRow(const QString& path)
{
    // The row carries no bytes. Its file is named only by the bookmark made from the path's file
    // URL.
    return makeRow(QString(PasteboardType::fileURL), {}, FileBookmark::make(QUrl::fromLocalFile(path)));
}

// Writes a file into the folder and gives its path.
inline QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes = {})
{
    QFile file(folder.filePath(name));
    // If the file cannot be opened, nothing is written, but the path is still returned.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return file.fileName();
}

inline HistoryMetadata filesMetadata(const QStringList& paths)
{
    HistoryMetadata metadata;
    metadata.files = paths;
    return metadata;
}

// Starts from the current environment and pins the screen size, 1920×1080 unless another is given,
// so layout does not follow the machine's screen. Passing std::nullopt leaves the environment with
// no screen size.
inline PreviewEnvironment testEnvironment(std::optional<QSize> screen = QSize(1920, 1080))
{
    PreviewEnvironment environment = PreviewEnvironment::current();
    environment.screenSize = screen;
    environment.persistence = Persistence::shared();
    return environment;
}

} // namespace PreviewTestSupport
