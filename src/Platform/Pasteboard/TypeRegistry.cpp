#include "Platform/Pasteboard/TypeRegistry.h"

#include "Extensions/RegularFile.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

#include <array>

namespace {

struct KnownType {
    const char* identifier;
    const char* mimeType; // canonical name in the shared MIME database
};

// Identifiers the program stores, with the MIME type each stands for. The first identifier of a MIME
// type is the one it maps back to.
constexpr std::array<KnownType, 14> knownTypes{ {
    { "public.plain-text", "text/plain" },
    { "public.utf8-plain-text", "text/plain" },
    { "public.html", "text/html" },
    { "public.rtf", "application/rtf" },
    { "public.png", "image/png" },
    { "public.jpeg", "image/jpeg" },
    { "public.tiff", "image/tiff" },
    { "public.heic", "image/heif" },
    { "com.apple.icns", "image/x-icns" },
    { "public.svg-image", "image/svg+xml" },
    { "com.adobe.pdf", "application/pdf" },
    { "public.folder", "inode/directory" },
    { "public.directory", "inode/directory" },
    { "public.data", "application/octet-stream" },
} };

constexpr qint64 sniffedBytes = 64 * 1024;

const QMimeDatabase& database()
{
    static const QMimeDatabase db;
    return db;
}

QMimeType mimeTypeOf(const QString& type)
{
    const std::optional<QString> name = TypeRegistry::mimeTypeForIdentifier(type);
    return name ? database().mimeTypeForName(*name) : QMimeType();
}

bool hasTopLevel(const QMimeType& mime, QLatin1String topLevel)
{
    if (mime.name().startsWith(topLevel)) {
        return true;
    }
    const QStringList ancestors = mime.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), [&](const QString& a) { return a.startsWith(topLevel); });
}

bool isFolder(const QMimeType& mime)
{
    return mime.inherits(QStringLiteral("inode/directory"));
}

// Conformance to the abstract types, which have no MIME type of their own.
std::optional<bool> conformsToAbstract(const QMimeType& mime, const QString& superType)
{
    if (superType == QLatin1String("public.item")) {
        return true;
    }
    if (superType == QLatin1String("public.data") || superType == QLatin1String("public.content")) {
        return !isFolder(mime);
    }
    if (superType == QLatin1String("public.text")) {
        return hasTopLevel(mime, QLatin1String("text/"));
    }
    if (superType == QLatin1String("public.plain-text")) {
        return mime.inherits(QStringLiteral("text/plain"));
    }
    if (superType == QLatin1String("public.image")) {
        return hasTopLevel(mime, QLatin1String("image/"));
    }
    if (superType == QLatin1String("public.movie") || superType == QLatin1String("public.video")) {
        return hasTopLevel(mime, QLatin1String("video/"));
    }
    if (superType == QLatin1String("public.audio")) {
        return hasTopLevel(mime, QLatin1String("audio/"));
    }
    if (superType == QLatin1String("public.audiovisual-content")) {
        return hasTopLevel(mime, QLatin1String("video/")) || hasTopLevel(mime, QLatin1String("audio/"));
    }
    return std::nullopt;
}

std::optional<QString> identifierIfKnown(const QMimeType& mime)
{
    if (!mime.isValid() || mime.isDefault()) {
        return std::nullopt;
    }
    return TypeRegistry::identifierForMimeType(mime.name());
}

} // namespace

std::optional<QString> TypeRegistry::mimeTypeForIdentifier(const QString& identifier)
{
    for (const KnownType& known : knownTypes) {
        if (identifier == QLatin1String(known.identifier)) {
            return QString::fromLatin1(known.mimeType);
        }
    }
    if (!identifier.contains(QLatin1Char('/'))) {
        return std::nullopt;
    }
    const QMimeType mime = database().mimeTypeForName(identifier);
    return mime.isValid() ? mime.name() : identifier.toLower();
}

QString TypeRegistry::identifierForMimeType(const QString& mimeType)
{
    const QMimeType mime = database().mimeTypeForName(mimeType);
    const QString canonical = mime.isValid() ? mime.name() : mimeType.toLower();
    for (const KnownType& known : knownTypes) {
        if (canonical == QLatin1String(known.mimeType)) {
            return QString::fromLatin1(known.identifier);
        }
    }
    return canonical;
}

bool TypeRegistry::conformsTo(const QString& type, const QString& superType)
{
    if (type == superType) {
        return true;
    }
    const std::optional<QString> mimeName = mimeTypeForIdentifier(type);
    if (!mimeName) {
        return false;
    }
    const QMimeType mime = database().mimeTypeForName(*mimeName);
    if (!mime.isValid()) {
        // A MIME type nobody described: some data, nothing more is known.
        return superType == QLatin1String("public.data") || superType == QLatin1String("public.item");
    }
    if (const std::optional<bool> abstract = conformsToAbstract(mime, superType)) {
        return *abstract;
    }
    const QMimeType superMime = mimeTypeOf(superType);
    return superMime.isValid() && mime.inherits(superMime.name());
}

bool TypeRegistry::isMedia(const QString& type)
{
    for (const char* media : { "public.image", "public.video", "public.svg-image", "public.movie", "public.audio" }) {
        if (conformsTo(type, QString::fromLatin1(media))) {
            return true;
        }
    }
    return false;
}

std::optional<QString> TypeRegistry::description(const QString& type)
{
    const QMimeType mime = mimeTypeOf(type);
    if (!mime.isValid() || mime.comment().isEmpty()) {
        return std::nullopt;
    }
    return mime.comment();
}

QString TypeRegistry::iconName(const QString& type)
{
    const QMimeType mime = mimeTypeOf(type);
    if (!mime.isValid()) {
        return {};
    }
    return QIcon::hasThemeIcon(mime.iconName()) ? mime.iconName() : mime.genericIconName();
}

std::optional<QString> TypeRegistry::preferredExtension(const QString& type)
{
    const QString suffix = mimeTypeOf(type).preferredSuffix();
    return suffix.isEmpty() ? std::nullopt : std::optional<QString>(suffix);
}

std::optional<QString> TypeRegistry::typeForFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        return QStringLiteral("public.folder");
    }
    if (const auto file = openRegularFile(path)) {
        const QMimeType mime = database().mimeTypeForFileNameAndData(info.fileName(), file->read(sniffedBytes));
        return mime.isValid() ? identifierForMimeType(mime.name()) : QStringLiteral("public.data");
    }
    return identifierIfKnown(database().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension));
}

std::optional<QString> TypeRegistry::typeForExtension(const QString& extension)
{
    if (extension.isEmpty()) {
        return std::nullopt;
    }
    return identifierIfKnown(
        database().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension));
}

std::optional<QString> TypeRegistry::fileContentType(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    return typeForFile(url.toLocalFile());
}
