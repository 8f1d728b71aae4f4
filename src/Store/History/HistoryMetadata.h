#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a history knows about its copy beyond the text, stored as a JSON object in "metadata".
struct HistoryMetadata {
    std::optional<QString> urlName;
    std::optional<QString> faviconUrl;
    std::optional<QString> sourceURL;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QStringList> files;
    std::optional<QList<qint64>> fileSizes;
    std::optional<QString> uti;
    std::optional<QString> color;
    qint64 itemCount = 1;
    QList<qint64> itemSizes;

    bool operator==(const HistoryMetadata&) const = default;

    // Compact UTF-8 JSON; optional members only when present, itemCount and itemSizes always.
    QByteArray toJson() const;

    // Tolerant reading: the text must hold a JSON object (else none); inside it every member is read
    // on its own and a bad member only falls back to its default.
    static std::optional<HistoryMetadata> fromJson(const QByteArray& json);
};

size_t qHash(const HistoryMetadata& metadata, size_t seed = 0);
