#include "ImageFixtures.h"
#include "MessageCapture.h"
#include "PasteboardTestData.h"
#include "Platform/Pasteboard/X11Pasteboard.h"
#include "Platform/Pasteboard/X11SelectionReader.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <future>

using ImageFixtures::pngBytes;

using namespace std::chrono_literals;

namespace {

using Items = QList<PasteboardItemData>;

class X11PasteboardTest : public ::testing::Test {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Runs a program to its end while this process keeps serving the clipboard; returns its output.
    static QByteArray run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20s))
            << program.toStdString();
        return process.readAllStandardOutput();
    }

    // Copies as another program would, and waits until the change is seen.
    void copyWithXclip(const QString& target, const QByteArray& bytes)
    {
        const qint64 before = m_pasteboard.changeCount();
        run(u"xclip"_qs,
            { u"-selection"_qs, u"clipboard"_qs, u"-t"_qs, target, u"-i"_qs,
                writeFile(target.toUtf8().toHex(), bytes) });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_pasteboard.changeCount() > before; }))
            << "no change seen for " << target.toStdString();
    }

    static QByteArray pasteWithXclip(const QString& target)
    {
        return run(u"xclip"_qs, { u"-selection"_qs, u"clipboard"_qs, u"-o"_qs, u"-t"_qs, target });
    }

    // Starts the test client owning the clipboard with the given targets.
    std::unique_ptr<QProcess> startOwner(const QList<std::pair<QString, QByteArray>>& offers)
    {
        QStringList arguments;
        for (const auto& [target, bytes] : offers) {
            arguments << u"--offer"_qs << target + u'=' + writeFile(target.toUtf8().toHex(), bytes);
        }
        return startClient(arguments);
    }

    // Starts the test client and waits until it owns the clipboard and the change is seen.
    std::unique_ptr<QProcess> startClient(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        const qint64 before = m_pasteboard.changeCount();
        process->start(QStringLiteral(QUORVANE_X11_TEST_CLIENT), arguments);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return process->canReadLine(); }, 20s));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return m_pasteboard.changeCount() > before; }));
        return process;
    }

    // Ends the client and waits for the clipboard change its exit causes, so that the change is not
    // taken for a later copy.
    void stopOwner(QProcess& owner)
    {
        const qint64 before = m_pasteboard.changeCount();
        owner.kill();
        owner.waitForFinished();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return m_pasteboard.changeCount() > before; }));
    }

    QTemporaryDir m_files;
    X11Pasteboard m_pasteboard;
};

} // namespace

TEST_F(X11PasteboardTest, ReadsWhatAnotherProgramCopied)
{
    struct Case {
        const char* target;
        QByteArray offered;
        Items expected;
    };
    const QByteArray png = pngBytes(16, 8, QColor(200, 30, 60, 255));
    const Case cases[] = {
        { "UTF8_STRING",
            "Gr\xc3\xbc\xc3\x9f"
            "e",
            { item({ { "public.utf8-plain-text",
                "Gr\xc3\xbc\xc3\x9f"
                "e" } }) } },
        { "image/png", png, { item({ { "public.png", png } }) } },
        { "text/uri-list", literalBytes("file:///tmp/a%20b.txt\r\nfile:///tmp/c\r\n\0"),
            { item({ { "public.file-url", "file:///tmp/a%20b.txt" } }),
                item({ { "public.file-url", "file:///tmp/c" } }) } },
    };
    for (const Case& c : cases) {
        copyWithXclip(QString::fromLatin1(c.target), c.offered);
        EXPECT_EQ(m_pasteboard.items(), c.expected) << c.target;
    }
}

TEST_F(X11PasteboardTest, AnotherProgramsContentAtStartIsAChangeNotYetSeen)
{
    copyWithXclip(u"UTF8_STRING"_qs, "copied before the start");
    EXPECT_EQ(X11Pasteboard().changeCount(), 1);

    // This process's own content, and no content at all, are nothing new.
    ASSERT_TRUE(m_pasteboard.writeItems({ item({ { "public.utf8-plain-text", "ours" } }) }));
    EXPECT_EQ(X11Pasteboard().changeCount(), 0);
    m_pasteboard.clearContents();
    // Qt hands the selection back when its connection is next flushed. Until then it still owns it, and
    // its late release would take the clipboard from whoever copies next.
    EXPECT_TRUE(TestSupport::waitUntil([] { return pasteWithXclip(u"TARGETS"_qs).isEmpty(); }));
    EXPECT_EQ(X11Pasteboard().changeCount(), 0);
}

// Large copies come in pieces: an INCR transfer that announces no size (xclip), one larger than the room set
// aside for such a transfer, and a property sent whole (the test client's Qt sends up to the server's request
// limit at once) that is read in several requests. Sizes that are no multiple of four end in a short piece.
TEST_F(X11PasteboardTest, ReadsLargeCopiesSentInPiecesByteForByte)
{
    const auto randomBytes = [](qsizetype size, quint32 seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(seed);
        for (char& byte : bytes) {
            byte = char(generator.bounded(256));
        }
        return bytes;
    };
    const auto readPng = [this] {
        const Items items = m_pasteboard.items();
        return items.size() == 1 && items.first().types() == QStringList{ u"public.png"_qs }
            ? items.first().data(u"public.png"_qs).value_or(QByteArray())
            : QByteArray();
    };

    for (const qsizetype size : { qsizetype(3 * 1024 * 1024), qsizetype(9 * 1024 * 1024 + 1) }) {
        const QByteArray large = randomBytes(size, quint32(size));
        copyWithXclip(u"image/png"_qs, large);
        const QByteArray read = readPng();
        EXPECT_TRUE(read == large) << size << " bytes through xclip";
        // Filling megabytes of fresh memory 4 KiB page by page cost more than all else a large copy goes through.
        if (TestSupport::systemHasLargePages() && !read.isEmpty()) {
            EXPECT_TRUE(TestSupport::inMemoryAdvisedForLargePages(read.constData() + read.size() / 2)) << size;
        }
    }

    const QByteArray whole = randomBytes(1024 * 1024 + 3, 9);
    auto owner = startOwner({ { u"image/png"_qs, whole } });
    EXPECT_TRUE(readPng() == whole);
    stopOwner(*owner);
}

TEST_F(X11PasteboardTest, ReadsEveryTargetOfAnotherProgramUntilItQuits)
{
    auto owner = startOwner({ { u"text/uri-list"_qs, "file:///tmp/a\r\nfile:///tmp/b\r\n" },
        { u"text/plain"_qs, "a\nb" }, { u"text/html"_qs, "<p>a</p>" }, { u"org.nspasteboard.ConcealedType"_qs, "" } });
    const Items expected{
        item({ { "public.file-url", "file:///tmp/a" }, { "public.utf8-plain-text", "a\nb" },
            { "public.html", "<p>a</p>" }, { "org.nspasteboard.ConcealedType", "" } }),
        item({ { "public.file-url", "file:///tmp/b" } }),
    };
    EXPECT_EQ(m_pasteboard.items(), expected);

    stopOwner(*owner);
    EXPECT_TRUE(m_pasteboard.items().isEmpty());
}

TEST_F(X11PasteboardTest, TellsWhichProcessHoldsTheClipboard)
{
    auto owner = startOwner({ { u"text/plain"_qs, "held elsewhere" } });
    EXPECT_EQ(m_pasteboard.ownerProcessID(), owner->processId());

    ASSERT_TRUE(m_pasteboard.writeItems({ item({ { "public.utf8-plain-text", "held here" } }) }));
    EXPECT_EQ(m_pasteboard.ownerProcessID(), QCoreApplication::applicationPid());

    m_pasteboard.clearContents();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !m_pasteboard.ownerProcessID(); }));
    owner->kill();
    owner->waitForFinished();
}

TEST_F(X11PasteboardTest, GivesUpOnAnOwnerThatDoesNotAnswer)
{
    auto owner = startOwner({ { u"text/plain"_qs, "frozen" } });
    ::kill(pid_t(owner->processId()), SIGSTOP);
    EXPECT_TRUE(m_pasteboard.items().isEmpty());
    ::kill(pid_t(owner->processId()), SIGCONT);
    EXPECT_EQ(m_pasteboard.items(), Items{ item({ { "public.utf8-plain-text", "frozen" } }) });
    stopOwner(*owner);
}

TEST_F(X11PasteboardTest, OtherProgramsReadWhatIsWritten)
{
    copyWithXclip(u"UTF8_STRING"_qs, "taken over by the write below");
    const Items written{ item({ { "public.utf8-plain-text", "h\xc3\xa9llo" }, { "public.html", "<b>h\xc3\xa9llo</b>" },
        { "org.nspasteboard.TransientType", "" } }) };
    const qint64 before = m_pasteboard.changeCount();

    ASSERT_TRUE(m_pasteboard.writeItems(written));
    EXPECT_GT(m_pasteboard.changeCount(), before);

    const QList<QByteArray> targets = pasteWithXclip(u"TARGETS"_qs).split('\n');
    for (const char* target :
        { "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "text/html", "org.nspasteboard.TransientType" }) {
        EXPECT_TRUE(targets.contains(target)) << target;
    }
    EXPECT_EQ(pasteWithXclip(u"UTF8_STRING"_qs), "h\xc3\xa9llo");
    EXPECT_EQ(pasteWithXclip(u"text/plain;charset=utf-8"_qs), "h\xc3\xa9llo");
    EXPECT_EQ(pasteWithXclip(u"text/html"_qs), "<b>h\xc3\xa9llo</b>");
    EXPECT_EQ(pasteWithXclip(u"org.nspasteboard.TransientType"_qs), "");
    EXPECT_EQ(m_pasteboard.items(), written);
}

// Files go as one list of addresses, and as text their paths, as file managers offer them: Qt left alone would answer
// a request for text with the addresses decoded for display ("file:///tmp/a b"), neither an address nor a path.
TEST_F(X11PasteboardTest, WritesSeveralFilesAsOneUriListWithTheirPathsAsTextAndClears)
{
    ASSERT_TRUE(m_pasteboard.writeItems(
        { item({ { "public.file-url", "file:///tmp/a%20b" } }), item({ { "public.file-url", "file:///tmp/c" } }) }));
    EXPECT_EQ(pasteWithXclip(u"text/uri-list"_qs), "file:///tmp/a%20b\r\nfile:///tmp/c\r\n");
    for (const QString& target : { u"UTF8_STRING"_qs, u"text/plain;charset=utf-8"_qs, u"text/plain"_qs }) {
        EXPECT_EQ(pasteWithXclip(target), "/tmp/a b\n/tmp/c") << target.toStdString();
    }

    const qint64 before = m_pasteboard.changeCount();
    m_pasteboard.clearContents();
    EXPECT_GT(m_pasteboard.changeCount(), before);
    EXPECT_TRUE(m_pasteboard.items().isEmpty());
    EXPECT_EQ(pasteWithXclip(u"text/uri-list"_qs), "");
}

TEST_F(X11PasteboardTest, ReadersReadOnAnotherThreadAndOutliveThePasteboard)
{
    const auto readElsewhere
        = [](Pasteboard::ItemsReader reader) { return std::async(std::launch::async, reader).get(); };

    // Another program's content comes over the reader's own connection.
    copyWithXclip(u"UTF8_STRING"_qs, "read elsewhere");
    auto other = std::make_unique<X11Pasteboard>();
    Pasteboard::ItemsReader reader = other->itemsReader();
    other.reset();
    EXPECT_EQ(readElsewhere(reader), Items{ item({ { "public.utf8-plain-text", "read elsewhere" } }) });

    // This process's own content is taken at once: asking the display for it would wait for this very
    // thread, which is blocked until the reader returns.
    const Items written{ item({ { "public.utf8-plain-text", "own" }, { "org.nspasteboard.TransientType", "" } }) };
    ASSERT_TRUE(m_pasteboard.writeItems(written));
    EXPECT_EQ(readElsewhere(m_pasteboard.itemsReader()), written);
}

// Another clipboard program reading at the same time can keep the owner busy past its patience, or take the
// clipboard over part way: content that did not arrive whole, or came from two owners, is not read at all. The
// owner sends its image in pieces, between a text read before and an HTML read after it.
TEST_F(X11PasteboardTest, ContentInterruptedWhileItIsReadIsNotRead)
{
    QByteArray image(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(11);
    generator.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
    const QString file = writeFile(u"image"_qs, image);
    // What was read, with the image's bytes told by their size and whether they are the image.
    const auto read = [&] {
        QStringList representations;
        for (const PasteboardItemData& item : m_pasteboard.items()) {
            for (const QString& type : item.types()) {
                const QByteArray bytes = item.data(type).value_or(QByteArray());
                representations.append(type + u'='
                    + (bytes.size() > 1000 ? QString::number(bytes.size()) + (bytes == image ? u" whole"_qs : u""_qs)
                                           : QString::fromUtf8(bytes)));
            }
        }
        return representations;
    };
    const auto content = [](const QString& text, const QString& html) {
        return QStringList{ u"public.utf8-plain-text="_qs + text, u"public.png=1048576 whole"_qs,
            u"public.html="_qs + html };
    };

    struct Case {
        const char* ending;
        QStringList read;
        // Read again once the clipboard changed while it was read.
        std::optional<QStringList> readAfterTheChange;
    };
    const Case cases[] = {
        { "finish", content(u"first"_qs, u"<p>first</p>"_qs), std::nullopt },
        { "cut", {}, std::nullopt }, // an end before the size announced
        { "stall", {}, std::nullopt }, // the rest never comes
        // The image came whole from the first owner, the HTML from the one that took over.
        { "hand-over", {}, content(u"taken over"_qs, u"<p>taken over</p>"_qs) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        auto owner = startClient({ u"--incr"_qs, QString::fromLatin1(c.ending), file });
        const qint64 before = m_pasteboard.changeCount();
        EXPECT_EQ(read(), c.read);
        if (c.readAfterTheChange) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return m_pasteboard.changeCount() > before; }));
            EXPECT_EQ(read(), *c.readAfterTheChange);
        }
        stopOwner(*owner);
    }
}

// An owner that answers its text at once but is slow with another type it offers gave what it answered in time:
// the copy is that, without the slow type, and not lost whole; also when it lists the slow type before the text.
TEST_F(X11PasteboardTest, ATypeAnsweredTooLateIsLeftOutAndTheRestRead)
{
    const PasteboardItemData text = item({ { "public.utf8-plain-text", "answered at once" } });
    struct Case {
        const char* order;
        const char* delay;
        Items read;
    };
    const Case cases[] = {
        { "--slow", "300",
            { item({ { "public.utf8-plain-text", "answered at once" }, { "public.html", "<p>answered late</p>" } }) } },
        { "--slow", "2600", { text } },
        { "--slow-first", "300",
            { item({ { "public.html", "<p>answered late</p>" }, { "public.utf8-plain-text", "answered at once" } }) } },
        { "--slow-first", "2600", { text } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        SCOPED_TRACE(c.delay);
        auto owner = startClient({ QString::fromLatin1(c.order), QString::fromLatin1(c.delay) });
        EXPECT_EQ(m_pasteboard.items(), c.read);
        stopOwner(*owner);
    }

    // A target not answered in time costs only itself: the one asked for next, after it, still comes.
    auto owner = startClient({ u"--slow-first"_qs, u"2600"_qs });
    X11SelectionReader reader;
    EXPECT_EQ(reader.targets(), (QStringList{ u"TARGETS"_qs, u"text/html"_qs, u"text/plain"_qs }));
    EXPECT_EQ(reader.read(u"text/html"_qs), std::nullopt);
    EXPECT_EQ(reader.read(u"text/plain"_qs), "answered at once");
    EXPECT_TRUE(reader.readingIsWhole());
    stopOwner(*owner);
}

// A program offering ten thousand formats of its own is read for the first few of them, not one by one for all:
// the capture, and the copies made while it runs, would wait for every one.
TEST_F(X11PasteboardTest, ReadsOnlyTheFirstFormatsOfAnOwnerOfferingThousands)
{
    auto owner = startClient({ u"--formats"_qs, u"10000"_qs });
    const Items items = m_pasteboard.items();
    ASSERT_EQ(items.size(), 1);
    const QStringList types = items.first().types();
    EXPECT_EQ(items.first().string(u"public.utf8-plain-text"_qs), u"offered among many formats"_qs);
    EXPECT_EQ(types.size(), 1 + 64);
    // In the owner's order, each with its own bytes.
    EXPECT_EQ(items.first().data(u"application/x-format-0"_qs), "0");
    EXPECT_EQ(items.first().data(u"application/x-format-63"_qs), "63");
    stopOwner(*owner);
}

// An owner that sends its text a byte at a time, each in time, would hold the reading for hours: it stops as soon
// as another program copies (and what arrived is not taken for the copy), and on its own once it took too long.
TEST_F(X11PasteboardTest, AReadingStopsAtANewOwnerAndWhenItTakesTooLong)
{
    auto dripping = startClient({ u"--drip"_qs });
    auto reading = std::async(std::launch::async, [reader = m_pasteboard.itemsReader()] { return reader(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dripping->readAllStandardOutput().contains("text/plain"); }));
    copyWithXclip(u"UTF8_STRING"_qs, "copied while the owner dripped");
    const bool stopped = TestSupport::waitUntil([&] { return reading.wait_for(0s) == std::future_status::ready; }, 5s);
    // Ends a reading that did not stop. The owner lost the clipboard already: its end is no change.
    dripping->kill();
    dripping->waitForFinished();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(reading.get().isEmpty());
    EXPECT_EQ(m_pasteboard.items(), Items{ item({ { "public.utf8-plain-text", "copied while the owner dripped" } }) });

    // Nobody copies: the reading's own bound ends it, and half a text is not a copy.
    dripping = startClient({ u"--drip"_qs });
    auto bounded = std::async(std::launch::async, [] {
        X11SelectionReader reader({}, 2s, 1s);
        const QStringList targets = reader.targets();
        const std::optional<QByteArray> text = reader.read(u"text/plain"_qs);
        return targets.contains(u"text/plain"_qs) && !text && !reader.readingIsWhole();
    });
    const bool ended = TestSupport::waitUntil([&] { return bounded.wait_for(0s) == std::future_status::ready; }, 10s);
    stopOwner(*dripping);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(bounded.get());
}

// A password manager's copy offers its marker beside the secret. Whatever the manager does with the marker's own data
// (answers it too late, refuses it, lists it after 64 formats of its own, or past the thousand targets a reading looks
// at), a reader that must not read marked content reads nothing of it, and asks the owner for nothing but its list.
// Read for another purpose (a backup before text expansion), the same copy is read as usual.
TEST_F(X11PasteboardTest, ContentOfferingAMarkerIsNotReadWhateverTheOwnerDoesWithIt)
{
    const QSet<QString> markers{ u"x-kde-passwordManagerHint"_qs, u"org.nspasteboard.ConcealedType"_qs };
    for (const char* way : { "late", "refused", "64", "1000" }) {
        SCOPED_TRACE(way);
        auto owner = startClient({ u"--secret"_qs, QString::fromLatin1(way) });
        owner->readAllStandardOutput();
        EXPECT_TRUE(m_pasteboard.itemsReaderUnlessOffered(markers)().isEmpty());
        QByteArray requests;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            requests += owner->readAllStandardOutput();
            return requests.contains('\n');
        }));
        EXPECT_EQ(requests, QByteArray("requested TARGETS\n"));

        const Items read = m_pasteboard.itemsReader()();
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read.first().string(u"public.utf8-plain-text"_qs), u"kept secret"_qs);
        stopOwner(*owner);
    }
}

// An owner listing more targets than a reading looks at has the rest left unread, its text too: the log says so, in
// one line however many it lists.
TEST_F(X11PasteboardTest, AnOwnerListingMoreTargetsThanAreLookedAtIsTold)
{
    auto owner = startClient({ u"--text-after"_qs, u"1000"_qs });
    MessageCapture messages;
    EXPECT_TRUE(m_pasteboard.items().isEmpty());
    QStringList told;
    for (const MessageCapture::Line& line : messages.inCategory("quorvane.pasteboard")) {
        if (line.text.contains(u"targets"_qs)) {
            told.append(line.text);
        }
    }
    EXPECT_EQ(told, QStringList{ u"The clipboard owner offers 1002 targets; only the first 1000 are looked at"_qs });
    stopOwner(*owner);
}
