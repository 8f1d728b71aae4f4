// Parse times of the large hostile inputs (tests/support/HostileInputs.h), the time destroying the link
// preview provider takes (as when quitting) while it fetches and parses the worst of them, and the
// capture's image size on an 8K screenshot: for each, the median of repeated runs and the worst beside
// it, in milliseconds.
// Run by hand: ./build/bench/parser_bench [runs] [part of a name]  (default 5 runs of everything)
#include "Extensions/PasteboardType.h"
#include "HostileInputs.h"
#include "LocalHttpServer.h"
#include "PasteboardMonitor/PasteboardAccess.h"
#include "Platform/LinkMetadata/NetworkLinkMetadataProvider.h"
#include "RichText/RtfReader.h"
#include "Web/HtmlLinkPage.h"
#include "Web/HtmlText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

QByteArray s_only; // measures only the inputs whose name contains this

void report(const char* name, qsizetype bytes, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf(
        "%-52s %9.2f MB  median %9.2f ms  worst %9.2f ms\n", name, bytes / 1e6, times[times.size() / 2], times.back());
    std::fflush(stdout);
}

// Makes the input only when its name is wanted, then times `work` on it.
void measure(const char* name, const std::function<QByteArray()>& makeInput, int runs,
    const std::function<void(const QByteArray&)>& work)
{
    if (!QByteArray(name).contains(s_only)) {
        return;
    }
    const QByteArray input = makeInput();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(input);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    report(name, input.size(), times);
}

// The provider is destroyed at moments spread over a fetch of the page from a local server, from its
// start to well after the page has arrived, so some of them fall while the page is parsed.
void measureQuitting(const char* name, const QByteArray& page, int runs)
{
    if (!QByteArray(name).contains(s_only)) {
        return;
    }
    LocalHttpServer server;
    server.serveHtml("/page", page);
    std::vector<double> times;
    for (int moment = 0; moment < runs * 10; ++moment) {
        auto provider = std::make_unique<NetworkLinkMetadataProvider>();
        provider->fetch(server.url(QStringLiteral("/page")), [](const LinkMetadataResult&) {});
        QElapsedTimer fetching;
        fetching.start();
        while (fetching.elapsed() < moment) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        QElapsedTimer timer;
        timer.start();
        provider.reset();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    report(name, page.size(), times);
}

void measurePage(const char* name, const std::function<QByteArray()>& makePage, int runs)
{
    const QUrl pageURL(QStringLiteral("https://example.com/"));
    measure(name, makePage, runs, [&](const QByteArray& html) { HtmlLinkPage::parse(html, pageURL); });
}

// The words of HTML copied alone, as the capture titles it.
void measureHtmlText(const char* name, const std::function<QByteArray()>& makeHtml, int runs)
{
    measure(name, makeHtml, runs, [](const QByteArray& html) { HtmlText::plainText(html); });
}

void measureRtf(const char* name, const std::function<QByteArray()>& makeRtf, int runs)
{
    measure(name, makeRtf, runs, [](const QByteArray& rtf) { RtfReader::read(rtf); });
}

// The largest page the link preview fetch keeps.
constexpr qsizetype fetchCap = 2 * 1024 * 1024;

QByteArray screenshotPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = 0xFF000000u | quint32((x / 64) * 0x010203 + y / 64);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    s_only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    using namespace HostileInputs;

    measurePage(
        "link page: <div> x 100,000", [] { return deepNestingPage(100'000); }, runs);
    measurePage(
        "link page: <div> up to the 2 MiB cap", [] { return deepNestingPage(fetchCap / 5); }, runs);
    measurePage(
        "link page: one <link> with 80,000 attributes", [] { return manyAttributesPage(80'000); }, runs);
    measurePage(
        "link page: 40,000 icon links", [] { return manyIconsPage(40'000); }, runs);
    measurePage(
        "link page: 78,000 icon links", [] { return manyIconsPage(78'000); }, runs);
    measurePage(
        "link page: <b><i><u><s> x 90,000", [] { return formattingElementsPage(90'000); }, runs);
    measurePage(
        "link page: <b><i><u><s> up to the 2 MiB cap", [] { return formattingElementsPage(fetchCap / 12); }, runs);
    measurePage(
        "link page: tags with the most attributes allowed",
        [] {
            QByteArray tags;
            while (tags.size() < fetchCap) {
                tags += manyAttributesPage(HtmlLinkPage::maxAttributes);
            }
            return tags;
        },
        runs);
    measureQuitting("link page: quitting during a 2 MiB <div> fetch", deepNestingPage(fetchCap / 5), runs);

    measureHtmlText(
        "copied HTML: one word up to the 16 MiB bound", [] { return QByteArray(HtmlText::maxInputBytes, 'w'); }, runs);
    measureHtmlText(
        "copied HTML: <b>word</b> up to the 16 MiB bound",
        [] {
            QByteArray html;
            while (html.size() < HtmlText::maxInputBytes) {
                html += "<b class='x'>word</b> &amp; ";
            }
            return html;
        },
        runs);
    measureHtmlText(
        "copied HTML: <b><i><u><s> up to the 16 MiB bound",
        [] { return formattingElementsPage(HtmlText::maxInputBytes / 12); }, runs);

    measureRtf(
        "RTF: 8,192 fonts switched 100,000 times", [] { return manyFontsRtf(8192, 100'000); }, runs);
    measureRtf(
        "RTF: 16,384 fonts switched 200,000 times", [] { return manyFontsRtf(16'384, 200'000); }, runs);

    measure(
        "capture metadata of an 8K PNG screenshot", [] { return screenshotPng(7680, 4320); }, runs,
        [](const QByteArray& png) {
            PasteboardItemData item;
            item.setData(QString(PasteboardType::png), png);
            historyMetadata(PasteboardItems{ item }, ContentType::Image);
        });
    return 0;
}
