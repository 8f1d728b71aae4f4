#include "PasteboardTestData.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"

#include <QMimeData>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

using Target = PasteboardTypeMap::Target;
using Items = QList<PasteboardItemData>;

QByteArray utf16le(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

struct ReadCase {
    const char* what;
    QList<Target> offered;
    Items expected;
};

void expectReads(std::initializer_list<ReadCase> cases)
{
    for (const ReadCase& c : cases) {
        EXPECT_EQ(PasteboardTypeMap::itemsFromTargets(c.offered), c.expected) << c.what;
    }
}

} // namespace

TEST(PasteboardTypeMap, ReadsEachTargetFamilyAsItsStoredType)
{
    expectReads({
        { "UTF8_STRING wins over GTK's escaped text/plain",
            { { u"TARGETS"_qs, "x" }, { u"text/plain"_qs, "\\u00e4" }, { u"UTF8_STRING"_qs, "\xc3\xa4" } },
            { item({ { "public.utf8-plain-text", "\xc3\xa4" } }) } },
        { "text/plain;charset=utf-8 wins over bare text/plain",
            { { u"text/plain"_qs, "\\u00e4" }, { u"text/plain;charset=UTF-8"_qs, "\xc3\xa4" } },
            { item({ { "public.utf8-plain-text", "\xc3\xa4" } }) } },
        { "Latin-1 STRING alone becomes UTF-8", { { u"STRING"_qs, "\xe4" }, { u"TEXT"_qs, "\xe4" } },
            { item({ { "public.utf8-plain-text", "\xc3\xa4" } }) } },
        { "text/rtf wins over application/rtf, bytes kept with their NUL",
            { { u"application/rtf"_qs, "{\\rtf1 b}" }, { u"text/rtf"_qs, literalBytes("{\\rtf1 a}\0") } },
            { item({ { "public.rtf", literalBytes("{\\rtf1 a}\0") } }) } },
        { "application/rtf alone", { { u"application/rtf"_qs, "{\\rtf1 b}" } },
            { item({ { "public.rtf", "{\\rtf1 b}" } }) } },
        { "images, HTML and colour in the owner's order",
            { { u"image/jpeg"_qs, "J" }, { u"text/html"_qs, "<img>" }, { u"image/png"_qs, "P" },
                { u"image/tiff"_qs, "T" }, { u"image/heic"_qs, "H" }, { u"image/x-icns"_qs, "I" },
                { u"application/x-color"_qs, "12345678" } },
            { item({ { "public.jpeg", "J" }, { "public.html", "<img>" }, { "public.png", "P" }, { "public.tiff", "T" },
                { "public.heic", "H" }, { "com.apple.icns", "I" },
                { "com.apple.cocoa.pasteboard.color", "12345678" } }) } },
        { "meta targets and Qt's own image format are dropped",
            { { u"TARGETS"_qs, "a" }, { u"MULTIPLE"_qs, "b" }, { u"TIMESTAMP"_qs, "c" }, { u"SAVE_TARGETS"_qs, "d" },
                { u"DELETE"_qs, "e" }, { u"INCR"_qs, "f" }, { u"application/x-qt-image"_qs, "g" },
                { u"image/png"_qs, "P" } },
            { item({ { "public.png", "P" } }) } },
        { "unknown targets and markers travel under their own names",
            { { u"UTF8_STRING"_qs, "secret" }, { u"x-kde-passwordManagerHint"_qs, "secret" },
                { u"org.nspasteboard.TransientType"_qs, "" } },
            { item({ { "public.utf8-plain-text", "secret" }, { "x-kde-passwordManagerHint", "secret" },
                { "org.nspasteboard.TransientType", "" } }) } },
        { "only meta targets: nothing", { { u"TARGETS"_qs, "a" }, { u"TIMESTAMP"_qs, "b" } }, {} },
    });
}

TEST(PasteboardTypeMap, SplitsAFileListIntoItemsWithEveryOtherTargetOnTheFirst)
{
    const QList<Target> offered{
        { u"TARGETS"_qs, "x" },
        { u"x-special/gnome-copied-files"_qs, "copy\nfile:///tmp/a%20b.txt\nfile:///tmp/c" },
        { u"text/uri-list"_qs, literalBytes("# comment\r\nfile:///tmp/a%20b.txt\r\n\r\nfile:///tmp/c\r\n\0") },
        { u"UTF8_STRING"_qs, "/tmp/a b.txt\n/tmp/c" },
    };
    const Items expected{
        item({ { "x-special/gnome-copied-files", "copy\nfile:///tmp/a%20b.txt\nfile:///tmp/c" },
            { "public.file-url", "file:///tmp/a%20b.txt" }, { "public.utf8-plain-text", "/tmp/a b.txt\n/tmp/c" } }),
        item({ { "public.file-url", "file:///tmp/c" } }),
    };
    EXPECT_EQ(PasteboardTypeMap::itemsFromTargets(offered), expected);
}

TEST(PasteboardTypeMap, ReadsLinksFromUriListAndMozURL)
{
    expectReads({
        { "a single web address in text/uri-list is a link", { { u"text/uri-list"_qs, "https://example.com/a\n" } },
            { item({ { "public.url", "https://example.com/a" } }) } },
        { "web and file entries each keep their kind",
            { { u"text/uri-list"_qs, "https://example.com/\nfile:///tmp/x\n" } },
            { item({ { "public.url", "https://example.com/" } }), item({ { "public.file-url", "file:///tmp/x" } }) } },
        { "text/x-moz-url alone, in a browser's UTF-16, gives the link and its title",
            { { u"text/x-moz-url"_qs, utf16le(u"https://example.com/\nExample Domain"_qs) } },
            { item({ { "public.url", "https://example.com/" }, { "public.url-name", "Example Domain" } }) } },
        { "text/x-moz-url beside text/uri-list adds only the title of the same link",
            { { u"text/uri-list"_qs, "https://example.com/\r\n" },
                { u"text/x-moz-url"_qs, "https://example.com/\nTitle" } },
            { item({ { "public.url", "https://example.com/" }, { "public.url-name", "Title" } }) } },
        { "Qt's text/x-moz-url copy of a file list adds nothing",
            { { u"text/uri-list"_qs, "file:///tmp/a\r\nfile:///tmp/b\r\n" },
                { u"text/x-moz-url"_qs, utf16le(u"file:///tmp/a\nfile:///tmp/b\n"_qs) } },
            { item({ { "public.file-url", "file:///tmp/a" } }), item({ { "public.file-url", "file:///tmp/b" } }) } },
        { "lines without a scheme are no URLs",
            { { u"text/uri-list"_qs, "/tmp/a\n" }, { u"UTF8_STRING"_qs, "/tmp/a" } },
            { item({ { "public.utf8-plain-text", "/tmp/a" } }) } },
    });
}

TEST(PasteboardTypeMap, LeavesOutRefusedTargetsAndFetchesEachTargetOnce)
{
    QStringList fetched;
    const auto fetch = [&fetched](const QString& target) -> std::optional<QByteArray> {
        fetched.append(target);
        if (target == u"UTF8_STRING"_qs || target == u"image/png"_qs) {
            return std::nullopt; // the owner went away or refused
        }
        return target.toUtf8();
    };
    const Items items = PasteboardTypeMap::itemsFromTargets(
        { u"UTF8_STRING"_qs, u"text/plain"_qs, u"STRING"_qs, u"image/png"_qs, u"text/plain"_qs, u"custom"_qs }, fetch);

    EXPECT_EQ(items, (Items{ item({ { "public.utf8-plain-text", "text/plain" }, { "custom", "custom" } }) }));
    EXPECT_EQ(fetched, (QStringList{ u"UTF8_STRING"_qs, u"text/plain"_qs, u"image/png"_qs, u"custom"_qs }));
}

TEST(PasteboardTypeMap, ReadsQtMimeDataLikeTheTargetsBehindIt)
{
    QMimeData mimeData;
    mimeData.setData(u"text/uri-list"_qs, "file:///tmp/a\r\nfile:///tmp/b\r\n");
    mimeData.setData(u"text/plain"_qs, "two files");
    mimeData.setData(u"application/x-qt-image"_qs, "synthesised");

    const Items expected{
        item({ { "public.file-url", "file:///tmp/a" }, { "public.utf8-plain-text", "two files" } }),
        item({ { "public.file-url", "file:///tmp/b" } }),
    };
    EXPECT_EQ(PasteboardTypeMap::itemsFromMimeData(mimeData), expected);
}

TEST(PasteboardTypeMap, WritesTextUnderEveryTextTargetAndKeepsMarkers)
{
    const QList<Target> expected{
        { u"UTF8_STRING"_qs, "h\xc3\xa9" },
        { u"text/plain;charset=utf-8"_qs, "h\xc3\xa9" },
        { u"text/plain"_qs, "h\xc3\xa9" },
        { u"text/rtf"_qs, "{\\rtf1}" },
        { u"application/rtf"_qs, "{\\rtf1}" },
        { u"org.nspasteboard.TransientType"_qs, "" },
        { u"org.nspasteboard.source"_qs, "org.gnome.gedit" },
    };
    EXPECT_EQ(PasteboardTypeMap::targetsForItems(
                  { item({ { "public.utf8-plain-text", "h\xc3\xa9" }, { "public.rtf", "{\\rtf1}" },
                      { "org.nspasteboard.TransientType", "" }, { "org.nspasteboard.source", "org.gnome.gedit" } }) }),
        expected);
}

// Files offer as text what file managers offer: their paths, one a line. Left to Qt, a selection of files without text
// answers a request for text with each address decoded for display ("file:///tmp/report 2026.txt"), neither an
// address nor a path. A text of the copy's own stays, unless it is only the files' addresses.
TEST(PasteboardTypeMap, FilesOfferTheirPathsAsText)
{
    const QByteArray report = "file:///tmp/report%202026.txt";
    struct Case {
        const char* what;
        Items items;
        std::optional<QByteArray> text; // under every text target; none: no text target at all
    };
    const Case cases[] = {
        { "a file alone", { item({ { "public.file-url", report } }) }, "/tmp/report 2026.txt" },
        { "two files and a link",
            { item({ { "public.file-url", report } }), item({ { "public.file-url", "file:///tmp/%C3%A9t%C3%A9" } }),
                item({ { "public.url", "https://example.com/a%20b" } }) },
            "/tmp/report 2026.txt\n/tmp/\xc3\xa9t\xc3\xa9\nhttps://example.com/a%20b" },
        { "a file whose address was offered as text, unencoded",
            { item({ { "public.file-url", report }, { "public.utf8-plain-text", "file:///tmp/report 2026.txt" } }) },
            "/tmp/report 2026.txt" },
        { "a file whose path was offered as text",
            { item({ { "public.file-url", report }, { "public.utf8-plain-text", "/tmp/report 2026.txt" } }) },
            "/tmp/report 2026.txt" },
        { "a file with a text of its own",
            { item({ { "public.utf8-plain-text", "Report" }, { "public.file-url", report } }) }, "Report" },
        { "a link alone", { item({ { "public.url", "https://example.com/" } }) }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<Target> targets = PasteboardTypeMap::targetsForItems(c.items);
        for (const QString& name : { u"UTF8_STRING"_qs, u"text/plain;charset=utf-8"_qs, u"text/plain"_qs }) {
            const auto found = std::find_if(
                targets.cbegin(), targets.cend(), [&](const Target& target) { return target.name == name; });
            if (!c.text) {
                EXPECT_EQ(found, targets.cend()) << name.toStdString();
            } else if (found == targets.cend()) {
                ADD_FAILURE() << "no " << name.toStdString();
            } else {
                EXPECT_EQ(found->data, *c.text) << name.toStdString();
            }
        }
        EXPECT_EQ(std::count_if(targets.cbegin(), targets.cend(),
                      [](const Target& target) { return target.name == u"text/uri-list"; }),
            1);
    }
    // What the selection offers is read back as a copy of the same files, its text their paths.
    const Items read = PasteboardTypeMap::itemsFromTargets(
        PasteboardTypeMap::targetsForItems({ item({ { "public.file-url", report } }) }));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().data(u"public.file-url"_qs), report);
    EXPECT_EQ(read.first().data(u"public.utf8-plain-text"_qs), QByteArray("/tmp/report 2026.txt"));
}

TEST(PasteboardTypeMap, MergesSeveralItemsIntoOneSelection)
{
    const Items items{
        item({ { "public.file-url", "file:///tmp/a" }, { "public.utf8-plain-text", "first" },
            { "org.nspasteboard.TransientType", "" } }),
        item({ { "public.file-url", "file:///tmp/b" }, { "public.utf8-plain-text", "second" }, { "public.png", "P" } }),
        item({ { "public.file-url", "file:///tmp/a" } }),
        item({ { "public.url", "https://example.com/" }, { "public.url-name", "Example" } }),
    };
    const QList<Target> expected{
        { u"text/uri-list"_qs, "file:///tmp/a\r\nfile:///tmp/b\r\nhttps://example.com/\r\n" },
        { u"UTF8_STRING"_qs, "first" },
        { u"text/plain;charset=utf-8"_qs, "first" },
        { u"text/plain"_qs, "first" },
        { u"org.nspasteboard.TransientType"_qs, "" },
        { u"image/png"_qs, "P" },
    };
    EXPECT_EQ(PasteboardTypeMap::targetsForItems(items), expected);
    EXPECT_TRUE(PasteboardTypeMap::targetsForItems({}).isEmpty());
}

TEST(PasteboardTypeMap, WrittenSelectionsReadBackAsTheSameItems)
{
    const Items cases[] = {
        { item({ { "public.file-url", "file:///tmp/a" }, { "public.utf8-plain-text", "a\nb" },
              { "org.nspasteboard.TransientType", "" } }),
            item({ { "public.file-url", "file:///tmp/b" } }) },
        { item({ { "public.png", "P" }, { "public.html", "<img src=x>" },
            { "com.apple.cocoa.pasteboard.color", "rgba" } }) },
        { item({ { "public.url", "https://example.com/" } }) },
        { item({ { "public.rtf", "{\\rtf1}" }, { "public.utf8-plain-text", "plain" },
            { "com.quorvane.Snippet", "id" } }) },
    };
    for (const Items& items : cases) {
        EXPECT_EQ(PasteboardTypeMap::itemsFromTargets(PasteboardTypeMap::targetsForItems(items)), items)
            << items.first().types().join(u',').toStdString();
    }
}
