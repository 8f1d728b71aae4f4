#include "Preview/PreviewContentBuilder.h"

#include "ColorCode/ColorCode.h"
#include "Extensions/ColorExtensions.h"
#include "Extensions/DynamicTypeIdentifier.h"
#include "Extensions/ImageExtensions.h"
#include "Extensions/LenientURL.h"
#include "Extensions/PasteboardType.h"
#include "Extensions/StyledText.h"
#include "Extensions/SymbolImage.h"
#include "Extensions/TextDocumentExtensions.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "RichText/RtfReader.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/PasteboardItem/FileBookmark.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/UUIDText.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace {

constexpr int textPixelSize = 14;
constexpr int detailPixelSize = 13;
constexpr qreal imageRatio = 2; // previews show images at half their pixels, sharp on a dense screen
constexpr int fileThumbnailPixels = 512;

QString tr(const char* text)
{
    return QCoreApplication::translate("Preview", text);
}

PreviewContent textContent(std::unique_ptr<QTextDocument> document)
{
    document->setDocumentMargin(0);
    PreviewContent content;
    content.size = previewTextSize(*document);
    content.text = std::move(document);
    return content;
}

PreviewContent styledContent(const StyledText& text, const PreviewEnvironment& environment)
{
    return textContent(text.toDocument(environment.font, environment.palette));
}

// Text in the preview's 14-pixel font; no colour means the text colour of the view that shows it.
StyledText plainPreviewText(const QString& text, QFont::Weight weight, std::optional<NamedColor> color = {})
{
    return StyledText(StyledRun{ text, color, weight, textPixelSize, {} });
}

PreviewContent noPreview(const PreviewEnvironment& environment)
{
    return styledContent(plainPreviewText(tr("No Preview"), QFont::Medium, NamedColor::SecondaryLabel), environment);
}

QString shownType(const QString& type)
{
    if (type.startsWith(QLatin1StringView("dyn."))) {
        return decodeDynamicTypeIdentifier(type).value(QStringLiteral("com.apple.nspboard-type"), type);
    }
    return type;
}

StyledText pasteboardTypesText(const QList<PasteboardItem>& items)
{
    StyledText text(StyledRun{ tr("Clipboard Types"), NamedColor::SecondaryLabel, QFont::Medium, textPixelSize, {} });
    for (const PasteboardItem& item : items) {
        text.append(StyledRun{ u'\n' + shownType(item.type), NamedColor::TertiaryLabel, {}, detailPixelSize, {} });
    }
    return text;
}

PreviewContent linkContent(
    const QString& address, const std::optional<QString>& pageTitle, const PreviewEnvironment& environment)
{
    return textContent(linkPreviewDocument(address, pageTitle, environment.font, environment.palette));
}

std::optional<QImage> atDisplayRatio(std::optional<QImage> image)
{
    if (image && !image->isNull() && qint64(image->width()) * image->height() > 0) {
        image->setDevicePixelRatio(imageRatio);
    }
    return image;
}

std::optional<PreviewContent> imageContent(const QList<PasteboardItem>& items, const PreviewEnvironment& environment)
{
    if (!environment.persistence) {
        return std::nullopt;
    }
    const std::optional<QImage> decoded = imageFromPasteboardItems(items, *environment.persistence);
    const QSize limits = previewImageLimits(environment.screenSize);
    const std::optional<QImage> fitted
        = decoded ? atDisplayRatio(aspectFit(*decoded, limits.width(), limits.height())) : std::nullopt;
    if (!fitted) {
        return std::nullopt;
    }
    PreviewContent content;
    content.size = previewImageSize(fitted->deviceIndependentSize());
    content.image = fitted;
    return content;
}

QSize filePreviewSize(const FilePreview& file)
{
    if (!file.thumbnail) {
        return QSize(350, 130);
    }
    const QSizeF shown = file.thumbnail->deviceIndependentSize();
    return QSize(std::max(350, int(std::ceil(shown.width())) + 40), int(std::ceil(shown.height())) + 110);
}

FilePreview filePreviewOf(const QString& path, const QUrl& url)
{
    FilePreview file{ path, url, std::nullopt, QString(), std::nullopt };
    const QFileInfo info(url.toLocalFile());
    if (info.isFile()) {
        file.size = info.size();
    }
    file.typeIdentifier = TypeRegistry::typeForFile(info.filePath()).value_or(QString());
    if (TypeRegistry::conformsTo(file.typeIdentifier, QStringLiteral("public.image"))) {
        file.thumbnail = atDisplayRatio(thumbnailImage(info.filePath(), fileThumbnailPixels));
    }
    return file;
}

PreviewContent fileListContent(
    const QStringList& paths, const QList<PasteboardItem>& items, const PreviewEnvironment& environment)
{
    QList<const PasteboardItem*> fileRows;
    for (const PasteboardItem& item : items) {
        if (item.type == PasteboardType::fileURL) {
            fileRows.append(&item);
        }
    }
    // Rows and paths are paired by position only when they match one to one.
    const bool paired = fileRows.size() == paths.size();
    QList<FileItem> files;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        std::optional<QUrl> url;
        if (paired && fileRows.at(i)->bookmarkData) {
            url = FileBookmark::resolve(*fileRows.at(i)->bookmarkData);
        }
        files.append(FileItem{ paths.at(i), url });
    }
    QFont font = environment.font;
    font.setPixelSize(detailPixelSize);
    return textContent(fileList(files, font, fileListIndent(paths.size()), 10));
}

PreviewContent fileContent(
    const History& history, const QList<PasteboardItem>& items, const PreviewEnvironment& environment)
{
    const HistoryMetadata& metadata = history.metadata;
    const std::optional<QUrl> url = firstFileURL(items);
    if (metadata.width && url) {
        if (auto thumbnail
            = atDisplayRatio(thumbnailImage(url->toLocalFile(), previewThumbnailPixelSize(environment.screenSize)))) {
            PreviewContent content;
            content.size = previewImageSize(thumbnail->deviceIndependentSize());
            content.image = thumbnail;
            return content;
        }
    }
    const QStringList paths = metadata.files.value_or(QStringList());
    if (paths.isEmpty()) {
        return noPreview(environment);
    }
    if (paths.size() == 1 && url) {
        PreviewContent content;
        content.file = filePreviewOf(paths.front(), *url);
        content.size = filePreviewSize(*content.file);
        return content;
    }
    return fileListContent(paths, items, environment);
}

PreviewContent colorContent(const History& history, const PreviewEnvironment& environment)
{
    std::optional<QColor> color = ColorCode::parseColorCode(history.title);
    if (!color && history.metadata.color) {
        color = ColorCode::parseColorCode(*history.metadata.color);
    }
    if (!color) {
        return noPreview(environment);
    }
    // A white star would vanish on a light background: it sits on a disc of the fill colour.
    const bool white = isSimilarColor(*color, Qt::white, 0.1);
    const QList<QColor> colors
        = white ? QList<QColor>{ *color, namedColor(NamedColor::SystemFill, environment.palette) } : QList{ *color };
    PreviewContent content;
    content.image = symbolImage(white ? QStringLiteral("star.circle.fill") : QStringLiteral("star.fill"),
        SymbolConfiguration{ 40, colors }, imageRatio);
    content.size = QSize(350, 86);
    return content;
}

std::optional<QImage> faviconOf(const History& history, const PreviewEnvironment& environment)
{
    if (!history.metadata.faviconUrl || !environment.favicons) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = environment.favicons->faviconData(UUIDText::uppercase(history.id));
    QImage image = bytes ? QImage::fromData(*bytes) : QImage();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

PreviewContent contentByType(
    const History& history, const QList<PasteboardItem>& items, const PreviewEnvironment& environment)
{
    switch (history.contentType) {
    case ContentType::Data:
    case ContentType::PlainText:
        return history.title.isEmpty() ? styledContent(pasteboardTypesText(items), environment)
                                       : styledContent(plainPreviewText(history.title, QFont::Normal), environment);
    case ContentType::URL:
        return linkContent(history.title, history.metadata.urlName, environment);
    case ContentType::RTF:
        if (auto document = environment.persistence ? rtfAttributedString(items, *environment.persistence) : nullptr) {
            return textContent(std::move(document));
        }
        return styledContent(plainPreviewText(history.title, QFont::Normal), environment);
    case ContentType::Image:
        return imageContent(items, environment).value_or(noPreview(environment));
    case ContentType::File:
        return fileContent(history, items, environment);
    case ContentType::Color:
        return colorContent(history, environment);
    }
    return noPreview(environment);
}

} // namespace

PreviewContent buildHistoryPreviewContent(
    const History& history, const QList<PasteboardItem>& items, const PreviewEnvironment& environment)
{
    PreviewContent content = contentByType(history, items, environment);
    content.favicon = faviconOf(history, environment);
    return content;
}

PreviewContent buildSnippetPreviewContent(const Snippet& snippet, const PreviewEnvironment& environment)
{
    if (snippet.contentType == SnippetContentType::RichText && snippet.rtfData) {
        if (auto document = RtfReader::read(*snippet.rtfData)) {
            return textContent(std::move(document));
        }
    }
    StyledText text;
    if (!snippet.title.isEmpty() && !snippet.content.isEmpty()) {
        text.append(StyledRun{ snippet.title + QStringLiteral("\n\n"), {}, QFont::DemiBold, textPixelSize, {} });
        text.append(StyledRun{ snippet.content, NamedColor::SecondaryLabel, {}, detailPixelSize, {} });
    } else if (!snippet.title.isEmpty() || !snippet.content.isEmpty()) {
        text = plainPreviewText(snippet.title.isEmpty() ? snippet.content : snippet.title, QFont::Normal);
    } else {
        text = plainPreviewText(tr("Empty Content"), QFont::Medium, NamedColor::SecondaryLabel);
    }
    return styledContent(text, environment);
}

std::unique_ptr<QTextDocument> linkPreviewDocument(
    const QString& address, const std::optional<QString>& pageTitle, const QFont& font, const QPalette& palette)
{
    const std::optional<QUrl> link = lenientURL(address);
    if (!pageTitle) {
        return StyledText(
            StyledRun{ address, link ? std::optional(NamedColor::Link) : std::nullopt, {}, textPixelSize, link })
            .toDocument(font, palette);
    }
    StyledText text(StyledRun{ pageTitle->trimmed(), {}, QFont::Medium, textPixelSize, {} });
    text.append(StyledRun{ QStringLiteral("\n"), {}, {}, detailPixelSize, {} });
    text.append(StyledRun{ address, link ? NamedColor::Link : NamedColor::SecondaryLabel, {}, detailPixelSize, link });
    auto document = text.toDocument(font, palette);
    QTextCursor first(document->begin());
    QTextBlockFormat spaced = first.blockFormat();
    spaced.setBottomMargin(5);
    first.setBlockFormat(spaced);
    return document;
}

QSize previewTextSize(const QTextDocument& document)
{
    if (document.characterCount() - 1 > previewMeasuredCharacters) {
        return QSize(480, previewMaximumHeight);
    }
    // Laid out on a copy: the document shown keeps its own width.
    std::unique_ptr<QTextDocument> measured(document.clone());
    measured->setDocumentMargin(0);
    measured->setTextWidth(450);
    const qreal width = measured->idealWidth();
    const qreal height = measured->documentLayout()->documentSize().height();
    return QSize(
        std::max(350, int(std::ceil(width)) + 30), std::min(previewMaximumHeight, int(std::ceil(height)) + 24 + 30));
}

QSize previewImageSize(const QSizeF& displaySize)
{
    return QSize(
        std::max(350, int(std::ceil(displaySize.width()))), std::max(30, int(std::ceil(displaySize.height()))) + 30);
}

QSize previewImageLimits(const std::optional<QSize>& screenSize)
{
    if (!screenSize) {
        return QSize(720, 480);
    }
    return QSize(std::min(screenSize->width() - 100, 800), std::min(screenSize->height() - 150, 720));
}

int previewThumbnailPixelSize(const std::optional<QSize>& screenSize)
{
    if (!screenSize) {
        return 1440;
    }
    const int width = screenSize->width() - 100;
    return width > 800 ? 1600 : 2 * width;
}

qreal fileListIndent(qsizetype fileCount)
{
    if (fileCount <= 9) {
        return 18;
    }
    if (fileCount <= 99) {
        return 28;
    }
    if (fileCount <= 999) {
        return 32;
    }
    return fileCount <= 9999 ? 42 : 54;
}
