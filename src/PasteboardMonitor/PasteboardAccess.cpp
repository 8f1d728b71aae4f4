#include "PasteboardMonitor/PasteboardAccess.h"

#include "ColorCode/ColorCode.h"
#include "Extensions/FileAddresses.h"
#include "Extensions/ImageExtensions.h"
#include "Extensions/LenientURL.h"
#include "Extensions/PasteboardType.h"
#include "Extensions/RegularFile.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "RichText/RtfReader.h"
#include "Web/HtmlText.h"

#include <QFileInfo>
#include <QSvgRenderer>

#include <cmath>
#include <cstring>

namespace {

// Copied files are other programs' files: only regular files are read, and SVG drawings only up to
// this size.
constexpr qint64 maximumSvgBytes = 16 * 1024 * 1024;

QString type(QLatin1StringView identifier)
{
    return QString(identifier);
}

std::optional<QString> urlPath(const QString& text)
{
    const auto url = lenientURL(text);
    if (!url) {
        return std::nullopt;
    }
    return url->path(QUrl::FullyDecoded);
}

std::optional<QSize> svgSize(const QString& path)
{
    const auto file = openRegularFile(path, maximumSvgBytes);
    if (!file) {
        return std::nullopt;
    }
    QSvgRenderer renderer(file->read(maximumSvgBytes));
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    const QSizeF size = renderer.defaultSize();
    return QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
}

// Width and height come from the image's header: decoding a large screenshot only to learn its size took
// most of a second and a hundred megabytes on every capture.
void fillImageMetadata(const PasteboardItems& items, HistoryMetadata& metadata)
{
    const auto firstImage = firstImageType(firstItemTypes(items));
    if (!firstImage) {
        return;
    }
    const QByteArray data = items.first().data(*firstImage).value_or(QByteArray());
    const std::optional<QSize> size = imageDataPixelSize(data);
    if (!size) {
        return;
    }
    metadata.fileSizes = QList<qint64>{ data.size() };
    metadata.uti = *firstImage;
    metadata.width = size->width();
    metadata.height = size->height();
}

void fillFileMetadata(const PasteboardItems& items, HistoryMetadata& metadata)
{
    const auto urls = pasteboardFileURLs(items);
    if (!urls) {
        return;
    }
    QStringList files;
    QList<qint64> sizes;
    for (const QUrl& url : *urls) {
        files.append(url.path(QUrl::FullyDecoded));
        if (url.isLocalFile()) {
            const QFileInfo info(url.toLocalFile());
            if (info.isFile()) {
                sizes.append(info.size());
            }
        }
    }
    metadata.files = files;
    metadata.fileSizes = sizes;
    if (urls->size() != 1) {
        return;
    }
    const auto uti = TypeRegistry::fileContentType(urls->first());
    if (!uti) {
        return;
    }
    metadata.uti = *uti;
    const QString path = urls->first().toLocalFile();
    std::optional<QSize> size;
    if (TypeRegistry::conformsTo(*uti, QStringLiteral("public.image"))) {
        size = imagePixelSize(path);
    }
    if (!size && TypeRegistry::conformsTo(*uti, QStringLiteral("public.svg-image"))) {
        size = svgSize(path);
    }
    if (size) {
        metadata.width = size->width();
        metadata.height = size->height();
    }
}

} // namespace

ContentType contentType(const PasteboardItems& items)
{
    return contentType(firstItemTypes(items), textContent(items));
}

ContentType contentType(const QStringList& types, const std::optional<QString>& text)
{
    if (types.contains(type(PasteboardType::fileURL))) {
        return ContentType::File;
    }
    if (types.contains(type(PasteboardType::rtf))) {
        return ContentType::RTF;
    }
    if (types.contains(type(PasteboardType::url))) {
        return ContentType::URL;
    }
    if (firstImageType(types)) {
        return ContentType::Image;
    }
    if (types.contains(type(PasteboardType::color))) {
        return ContentType::Color;
    }
    if (!types.contains(type(PasteboardType::string)) || !text) {
        return ContentType::Data;
    }
    if (isURL(*text)) {
        return ContentType::URL;
    }
    if (ColorCode::parseColorCode(*text)) {
        return ContentType::Color;
    }
    return ContentType::PlainText;
}

std::optional<QString> itemTextContent(const PasteboardItemData& item)
{
    if (auto url = item.string(type(PasteboardType::url))) {
        return url;
    }
    const auto fileURL = item.string(type(PasteboardType::fileURL));
    if (auto text = item.string(type(PasteboardType::string))) {
        if (fileURL) {
            if (auto paths = pathsOfFileAddresses(*text)) {
                return paths;
            }
        }
        return text;
    }
    if (fileURL) {
        if (auto path = urlPath(*fileURL)) {
            return path;
        }
    }
    // A rich text offered without its plain text (a word processor's RTF alone) would otherwise be a copy
    // without words: no title to show or search. Its text is what writing it back offers as plain text.
    if (const auto rtf = item.data(type(PasteboardType::rtf))) {
        if (auto text = RtfReader::plainText(PasteboardTypeMap::withoutTrailingNul(*rtf))) {
            return text;
        }
    }
    // So would HTML without its text: offered alone, or beside a text its owner answered too late.
    if (const auto html = item.data(type(PasteboardType::html))) {
        if (QString text = HtmlText::plainText(*html); !text.isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<QString> textContent(const PasteboardItems& items)
{
    if (items.isEmpty()) {
        return std::nullopt;
    }
    return itemTextContent(items.first());
}

std::optional<QString> sourceURL(const PasteboardItems& items)
{
    // Linux browsers offer no web archive beside a copy; only the page address is read.
    if (items.isEmpty() || !items.first().hasType(type(PasteboardType::chromiumSourceURL))) {
        return std::nullopt;
    }
    return items.first().string(type(PasteboardType::chromiumSourceURL));
}

std::optional<QString> sourceBundleIdentifier(const PasteboardItems& items)
{
    if (items.isEmpty()) {
        return std::nullopt;
    }
    auto source = items.first().string(type(PasteboardType::source));
    if (!source || source->isEmpty()) {
        return std::nullopt;
    }
    return source;
}

QStringList firstItemTypes(const PasteboardItems& items)
{
    return items.isEmpty() ? QStringList() : items.first().types();
}

std::optional<QString> firstImageType(const QStringList& types)
{
    for (const QString& t : types) {
        if (PasteboardType::imageTypes().contains(t)) {
            return t;
        }
    }
    return std::nullopt;
}

std::optional<QColor> pasteboardColor(const PasteboardItems& items)
{
    for (const PasteboardItemData& item : items) {
        const auto data = item.data(type(PasteboardType::color));
        if (!data || data->size() < 8) {
            continue;
        }
        quint16 channels[4];
        std::memcpy(channels, data->constData(), sizeof channels);
        return QColor::fromRgba64(channels[0], channels[1], channels[2], channels[3]);
    }
    return std::nullopt;
}

std::optional<QList<QUrl>> pasteboardFileURLs(const PasteboardItems& items)
{
    QList<QUrl> urls;
    for (const PasteboardItemData& item : items) {
        const auto text = item.string(type(PasteboardType::fileURL));
        if (!text) {
            continue;
        }
        if (auto url = lenientURL(*text)) {
            urls.append(*url);
        }
    }
    if (urls.isEmpty()) {
        return std::nullopt;
    }
    return urls;
}

HistoryMetadata historyMetadata(const PasteboardItems& items, ContentType kind)
{
    HistoryMetadata metadata;
    metadata.itemCount = items.size();
    const auto source = sourceURL(items);
    if (source && source->toLower().startsWith(QLatin1String("http"))) {
        metadata.sourceURL = source;
    }
    for (const PasteboardItemData& item : items) {
        qint64 size = 0;
        for (const QString& t : item.types()) {
            size += item.data(t).value_or(QByteArray()).size();
        }
        metadata.itemSizes.append(size);
    }
    switch (kind) {
    case ContentType::URL:
        if (!items.isEmpty()) {
            const auto name = items.first().string(type(PasteboardType::urlName));
            if (name && !name->isEmpty()) {
                metadata.urlName = name;
            }
        }
        break;
    case ContentType::Image:
        fillImageMetadata(items, metadata);
        break;
    case ContentType::File:
        fillFileMetadata(items, metadata);
        break;
    case ContentType::Color:
        if (const auto color = pasteboardColor(items)) {
            metadata.color = ColorCode::formatColorCode(ColorCode::ColorCodeType::hexWithAlpha, *color);
        }
        break;
    case ContentType::Data:
    case ContentType::PlainText:
    case ContentType::RTF:
        break;
    }
    return metadata;
}
