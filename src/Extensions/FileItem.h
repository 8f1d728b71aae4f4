#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// One listed file of a file capture: the text shown for it and, when there is one, its URL.
struct FileItem {
    QString path;
    std::optional<QUrl> url;

    bool operator==(const FileItem&) const = default;
};
