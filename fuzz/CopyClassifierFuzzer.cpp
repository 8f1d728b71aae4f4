// The copy classifier (PasteboardAccess) on any clipboard contents: no crash, no hang (a FIFO among the
// copied files must not block), and metadata that survives its JSON. Copied files live in a sandbox
// folder made for each input, and every file URL points inside it.
//
// The input is a list of records: one byte (item index in its two low bits, type in the others), a
// 16-bit little-endian length, then that many bytes of data. A file URL's data says what the file is
// (first byte: regular file, FIFO, folder, link to a regular file, missing, or a raw name inside the
// sandbox), its extension (second byte), and its content (the rest).
#include "Extensions/PasteboardType.h"
#include "FuzzSupport.h"
#include "PasteboardMonitor/PasteboardAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <sys/stat.h>

namespace {

const std::array<QLatin1StringView, 21> knownTypes = { PasteboardType::string, PasteboardType::rtf,
    PasteboardType::html, PasteboardType::png, PasteboardType::tiff, PasteboardType::jpeg, PasteboardType::heic,
    PasteboardType::icns, PasteboardType::fileURL, PasteboardType::url, PasteboardType::urlName, PasteboardType::color,
    PasteboardType::source, PasteboardType::transient, PasteboardType::concealed, PasteboardType::passwordManagerHint,
    PasteboardType::snippet, PasteboardType::chromiumSourceURL, PasteboardType::chromiumSourceRfhToken,
    PasteboardType::webArchive, PasteboardType::remoteClipboard };

const std::array<const char*, 8> extensions = { "", ".png", ".svg", ".txt", ".pdf", ".jpg", ".tiff", ".icns" };

QTemporaryDir& sandboxRoot()
{
    static QTemporaryDir root;
    return root;
}

// Makes the copied file a file URL's data describes inside `sandbox`; gives the URL's text.
QByteArray makeCopiedFile(const QDir& sandbox, int number, const QByteArray& data)
{
    const int kind = data.isEmpty() ? 0 : uchar(data[0]) % 6;
    const char* extension = extensions[data.size() < 2 ? 0 : uchar(data[1]) % extensions.size()];
    const QByteArray content = data.mid(2);
    const QString path = sandbox.filePath(QStringLiteral("f%1%2").arg(number).arg(QLatin1String(extension)));
    switch (kind) {
    case 0: {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
        break;
    }
    case 1:
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        break;
    case 2:
        sandbox.mkpath(path);
        break;
    case 3: {
        QFile target(path + QStringLiteral(".target"));
        if (target.open(QIODevice::WriteOnly)) {
            target.write(content);
        }
        QFile::link(target.fileName(), path);
        break;
    }
    case 4:
        break; // missing
    default: {
        // A raw name, kept inside the sandbox: no parent steps, no escapes that could decode into one.
        QByteArray name = content;
        name.replace('%', '_').replace("..", "__");
        return "file://" + QFile::encodeName(sandbox.path()) + '/' + name;
    }
    }
    return QUrl::fromLocalFile(path).toEncoded();
}

PasteboardItems itemsFrom(const QByteArray& input, const QDir& sandbox)
{
    PasteboardItems items;
    qsizetype at = 0;
    int files = 0;
    while (at + 3 <= input.size()) {
        const uchar control = uchar(input[at]);
        const qsizetype length
            = std::min<qsizetype>(uchar(input[at + 1]) | (uchar(input[at + 2]) << 8), input.size() - at - 3);
        QByteArray data = input.mid(at + 3, length);
        at += 3 + length;
        const size_t itemIndex = control & 3;
        const size_t typeIndex = control >> 2;
        const QString type = typeIndex < knownTypes.size() ? QString(knownTypes[typeIndex])
                                                           : QStringLiteral("org.example.fuzz%1").arg(typeIndex);
        if (type == PasteboardType::fileURL) {
            data = makeCopiedFile(sandbox, files++, data);
        }
        while (items.size() <= qsizetype(itemIndex)) {
            items.append(PasteboardItemData());
        }
        items[qsizetype(itemIndex)].setData(type, data);
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    FuzzSupport::check(sandboxRoot().isValid(), QStringLiteral("no sandbox folder"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QDir sandbox(sandboxRoot().path());
    sandbox.removeRecursively();
    sandbox.mkpath(QStringLiteral("."));
    const PasteboardItems items = itemsFrom(FuzzSupport::bytes(data, size), sandbox);

    contentHash(items);
    const ContentType kind = contentType(items);
    textContent(items);
    sourceURL(items);
    sourceBundleIdentifier(items);
    pasteboardColor(items);
    pasteboardFileURLs(items);
    const HistoryMetadata metadata = historyMetadata(items, kind);
    FuzzSupport::check(metadata.itemCount == items.size(), QStringLiteral("item count differs"));
    FuzzSupport::check(HistoryMetadata::fromJson(metadata.toJson()) == metadata,
        QStringLiteral("metadata changed through JSON: %1").arg(QString::fromUtf8(metadata.toJson())));
    return 0;
}
