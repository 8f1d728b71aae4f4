#include "ImageFixtures.h"
#include "Platform/Pasteboard/TypeRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using ImageFixtures::pngBytes;

namespace {

QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(TypeRegistry, ConformsToTheAbstractAndConcreteTypes)
{
    struct Case {
        const char* type;
        const char* superType;
        bool conforms;
    };
    const Case cases[] = {
        { "public.png", "public.image", true },
        { "public.png", "public.data", true },
        { "public.png", "public.item", true },
        { "public.png", "public.png", true },
        { "public.jpeg", "public.png", false },
        { "public.svg-image", "public.image", true },
        { "public.heic", "public.image", true },
        { "video/mp4", "public.movie", true },
        { "video/mp4", "public.video", true },
        { "video/mp4", "public.audio", false },
        { "audio/mpeg", "public.audio", true },
        { "audio/mpeg", "public.audiovisual-content", true },
        { "public.html", "public.text", true },
        { "public.utf8-plain-text", "public.plain-text", true },
        { "text/x-csrc", "public.plain-text", true },
        { "public.rtf", "public.image", false },
        { "com.adobe.pdf", "public.text", false },
        { "public.folder", "public.data", false },
        { "public.folder", "public.directory", true },
        { "application/x-made-up-type", "public.data", true },
        { "application/x-made-up-type", "public.image", false },
        { "com.example.unknown", "public.data", false },
        { "com.example.unknown", "com.example.unknown", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeRegistry::conformsTo(qs(c.type), qs(c.superType)), c.conforms) << c.type << " / " << c.superType;
    }
}

TEST(TypeRegistry, MediaAreImagesVideosDrawingsAndSounds)
{
    for (const char* type : { "public.png", "public.svg-image", "video/quicktime", "audio/mpeg", "com.apple.icns" }) {
        EXPECT_TRUE(TypeRegistry::isMedia(qs(type))) << type;
    }
    for (const char* type : { "com.adobe.pdf", "public.plain-text", "public.folder", "public.data", "com.example.x" }) {
        EXPECT_FALSE(TypeRegistry::isMedia(qs(type))) << type;
    }
}

TEST(TypeRegistry, MapsIdentifiersAndMimeTypesBothWays)
{
    struct Case {
        const char* mimeType;
        const char* identifier;
    };
    const Case cases[] = {
        { "image/png", "public.png" },
        { "text/rtf", "public.rtf" },
        { "image/heic", "public.heic" },
        { "image/x-icns", "com.apple.icns" },
        { "inode/directory", "public.folder" },
        { "application/pdf", "com.adobe.pdf" },
        { "video/mp4", "video/mp4" },
        { "Application/X-Made-Up", "application/x-made-up" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeRegistry::identifierForMimeType(qs(c.mimeType)), qs(c.identifier)) << c.mimeType;
    }
    EXPECT_EQ(TypeRegistry::mimeTypeForIdentifier(u"public.utf8-plain-text"_qs), u"text/plain"_qs);
    EXPECT_EQ(TypeRegistry::mimeTypeForIdentifier(u"public.image"_qs), std::nullopt);
    EXPECT_EQ(TypeRegistry::preferredExtension(u"public.jpeg"_qs), u"jpg"_qs);
    EXPECT_EQ(TypeRegistry::preferredExtension(u"public.folder"_qs), std::nullopt);
}

TEST(TypeRegistry, DescribesKnownTypesOnly)
{
    EXPECT_EQ(TypeRegistry::description(u"public.png"_qs), u"PNG image"_qs);
    EXPECT_EQ(TypeRegistry::description(u"com.example.unknown"_qs), std::nullopt);
    EXPECT_EQ(TypeRegistry::description(u"application/x-made-up"_qs), std::nullopt);
    EXPECT_FALSE(TypeRegistry::iconName(u"public.png"_qs).isEmpty());
    EXPECT_TRUE(TypeRegistry::iconName(u"com.example.unknown"_qs).isEmpty());
}

TEST(TypeRegistry, TypesRegularFilesByContentAndEverythingElseByName)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString pngWithoutExtension = write(u"picture"_qs, pngBytes(4, 4, Qt::blue, QImage::Format_RGB32));
    const QString text = write(u"notes"_qs, "just some words\n");
    const QString binary = write(u"blob"_qs, QByteArray("\x00\x01\x02\xff\xfe", 5));
    const QString pipe = dir.filePath(u"stream.png"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    EXPECT_EQ(TypeRegistry::typeForFile(pngWithoutExtension), u"public.png"_qs);
    EXPECT_EQ(TypeRegistry::typeForFile(text), u"public.plain-text"_qs);
    EXPECT_EQ(TypeRegistry::typeForFile(binary), u"public.data"_qs);
    EXPECT_EQ(TypeRegistry::typeForFile(dir.path()), u"public.folder"_qs);
    EXPECT_EQ(TypeRegistry::typeForFile(pipe), u"public.png"_qs); // a pipe is never opened: it would block
    EXPECT_EQ(TypeRegistry::typeForFile(dir.filePath(u"gone.pdf"_qs)), u"com.adobe.pdf"_qs);
    EXPECT_EQ(TypeRegistry::typeForFile(dir.filePath(u"gone.qqqqq"_qs)), std::nullopt);

    EXPECT_EQ(TypeRegistry::fileContentType(QUrl::fromLocalFile(pngWithoutExtension)), u"public.png"_qs);
    EXPECT_EQ(TypeRegistry::fileContentType(QUrl(u"https://example.com/a.png"_qs)), std::nullopt);
}

TEST(TypeRegistry, TypesExtensions)
{
    EXPECT_EQ(TypeRegistry::typeForExtension(u"jpg"_qs), u"public.jpeg"_qs);
    EXPECT_EQ(TypeRegistry::typeForExtension(u"HEIC"_qs), u"public.heic"_qs);
    EXPECT_EQ(TypeRegistry::typeForExtension(u"mp4"_qs), u"video/mp4"_qs);
    EXPECT_EQ(TypeRegistry::typeForExtension(u"qqqqq"_qs), std::nullopt);
    EXPECT_EQ(TypeRegistry::typeForExtension(QString()), std::nullopt);
}
