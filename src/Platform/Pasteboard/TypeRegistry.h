#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Uniform type identifiers over the shared MIME database. The program stores and compares the
// identifiers it has always used ("public.png", "public.folder", "com.adobe.pdf"); MIME types without
// an identifier of that kind are identified by their own canonical MIME name ("video/mp4"). Identifiers
// neither known here nor MIME names have no MIME type: they conform only to themselves.
class TypeRegistry final {
public:
    TypeRegistry() = delete;

    // "public.png" → "image/png"; a MIME name → its canonical form. None when the identifier has no
    // MIME type (an abstract type like "public.image", or one unknown here).
    static std::optional<QString> mimeTypeForIdentifier(const QString& identifier);

    // "image/png" → "public.png"; any other MIME type → its canonical name (aliases resolved, lower case).
    static QString identifierForMimeType(const QString& mimeType);

    // Whether `type` is `superType` or a kind of it. Abstract super types understood: public.item,
    // public.content, public.data (everything but folders), public.folder, public.directory,
    // public.text, public.plain-text, public.image, public.movie, public.video, public.audio,
    // public.audiovisual-content. A MIME name the database does not know conforms to public.data.
    static bool conformsTo(const QString& type, const QString& superType);

    // Images, videos, SVG drawings, movies and sounds.
    static bool isMedia(const QString& type);

    // The MIME database's localized description ("PNG image"); none for types it does not know.
    static std::optional<QString> description(const QString& type);

    // A freedesktop icon name for the type: its own when the icon theme has it, else its generic one
    // ("image-x-generic"); empty for types the MIME database does not know.
    static QString iconName(const QString& type);

    // The usual file name extension without the dot ("jpg"); none when the type has none.
    static std::optional<QString> preferredExtension(const QString& type);

    // The type of a file: for a regular file by its name and content together, as the MIME database
    // weighs them (reading at most its first 64 KiB); by its name alone for anything else (a device or
    // pipe is never read, and opening one never blocks: see openRegularFile) and for files that cannot be
    // read.
    // "public.folder" for a folder, "public.data" for unknown content; none when the file is missing
    // and its extension unknown.
    static std::optional<QString> typeForFile(const QString& path);

    // The type that files with this extension (without the dot, any case) have; none when unknown.
    static std::optional<QString> typeForExtension(const QString& extension);

    // The content type of the file a URL names; none unless it is a file URL.
    static std::optional<QString> fileContentType(const QUrl& url);
};
