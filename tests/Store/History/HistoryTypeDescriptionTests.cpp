// The name every list and preview gives a history's kind.
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Store/History/HistoryTypeDescription.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

History history(ContentType type)
{
    History h;
    h.id = QUuid::createUuid();
    h.contentType = type;
    return h;
}

History withFiles(const std::optional<QStringList>& files)
{
    History h = history(ContentType::File);
    h.metadata.files = files;
    return h;
}

History withUti(const std::optional<QString>& uti)
{
    History h = history(ContentType::Image);
    h.metadata.uti = uti;
    return h;
}

} // namespace

TEST(HistoryTypeDescription, NamesEachKindAndTheCopiedFilesKind)
{
    QTemporaryDir folder;
    QFile pdf(folder.filePath("report.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    pdf.close();

    struct Case {
        const char* name;
        History history;
        QString expected;
    };
    const Case cases[] = {
        { "data", history(ContentType::Data), "Data" },
        { "plain text", history(ContentType::PlainText), "Plain Text" },
        { "link", history(ContentType::URL), "URL" },
        { "rich text", history(ContentType::RTF), "Rich Text" },
        { "colour", history(ContentType::Color), "Color" },
        { "image without a type", withUti(std::nullopt), "Image" },
        { "image of an unknown type", withUti("com.example.unknown"), "Image" },
        { "png image", withUti("public.png"), *TypeRegistry::description("public.png") },
        { "no file list", withFiles(std::nullopt), "File" },
        { "empty file list", withFiles(QStringList()), "File" },
        { "two files", withFiles(QStringList{ "/a.txt", "/b.txt" }), "2 files" },
        { "an existing pdf", withFiles(QStringList{ pdf.fileName() }), *TypeRegistry::description("com.adobe.pdf") },
        { "a missing file of an unknown kind", withFiles(QStringList{ folder.filePath("gone.qqzzyx") }), "File" },
        { "a folder", withFiles(QStringList{ folder.path() + "/" }), *TypeRegistry::description("public.folder") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeDescription(c.history), c.expected) << c.name;
    }
}
