#include "Platform/LinkMetadata/NetworkLinkMetadataProvider.h"

#include "Core/Logging.h"
#include "Extensions/ImageExtensions.h"
#include "Web/BoundedHttpGet.h"
#include "Web/HtmlLinkPage.h"

#include <QFuture>
#include <QImage>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using Limits = NetworkLinkMetadataProvider::Limits;
using Completion = LinkMetadataProvider::Completion;

struct DownloadedIcon {
    QUrl url;
    QByteArray bytes;
};

// Width times height of the image, from its header where the format gives it there and from the decoded
// image otherwise; none when the bytes are no image.
std::optional<qint64> pixelArea(const QByteArray& bytes)
{
    if (const std::optional<QSize> size = imageDataPixelSize(bytes)) {
        return qint64(size->width()) * size->height();
    }
    QImage image;
    if (image.loadFromData(bytes)) {
        return qint64(image.width()) * image.height();
    }
    QSvgRenderer svg(bytes);
    if (svg.isValid()) {
        return qint64(svg.defaultSize().width()) * svg.defaultSize().height();
    }
    return std::nullopt;
}

// The largest icon that decodes; of equal sizes the earlier, so the preferred kinds win ties.
std::optional<DownloadedIcon> largestImage(const QList<DownloadedIcon>& icons)
{
    std::optional<DownloadedIcon> best;
    qint64 bestArea = -1;
    for (const DownloadedIcon& icon : icons) {
        const std::optional<qint64> area = pixelArea(icon.bytes);
        if (area && *area > bestArea) {
            best = icon;
            bestArea = *area;
        }
    }
    return best;
}

// One preview: the page, then its title and icon links parsed off the main thread, then the icons, then
// the choice among them, also off the main thread. Deletes itself after reporting.
class LinkMetadataFetch final : public QObject {
public:
    LinkMetadataFetch(QUrl pageURL, Completion done, const Limits& limits, QNetworkAccessManager& manager,
        QThreadPool& workers, QObject* parent)
        : QObject(parent)
        , m_pageURL(std::move(pageURL))
        , m_done(std::move(done))
        , m_limits(limits)
        , m_manager(manager)
        , m_workers(workers)
    {
    }

    void start()
    {
        const BoundedHttpGet::Limits page{ .timeout = m_limits.pageTimeout,
            .maxBytes = m_limits.maxPageBytes,
            .maxRedirects = m_limits.maxRedirects,
            .oversize = BoundedHttpGet::Oversize::Truncate };
        BoundedHttpGet::start(
            m_manager, m_pageURL, page, [this](const BoundedHttpGet::Result& result) { pageLoaded(result); }, this);
    }

private:
    void pageLoaded(const BoundedHttpGet::Result& page)
    {
        if (page.error) {
            fail(*page.error);
            return;
        }
        QtConcurrent::run(
            &m_workers, &HtmlLinkPage::parse, page.body, page.finalURL, page.contentType, qsizetype(m_limits.maxIcons))
            .then(this, [this](const HtmlLinkPage& parsed) { pageParsed(parsed); });
    }

    void pageParsed(const HtmlLinkPage& page)
    {
        m_result.title = page.title;
        const QList<QUrl>& candidates = page.iconURLs;
        if (candidates.isEmpty()) {
            finish();
            return;
        }
        const BoundedHttpGet::Limits icon{ .timeout = m_limits.iconTimeout,
            .maxBytes = m_limits.maxIconBytes,
            .maxRedirects = m_limits.maxRedirects,
            .oversize = BoundedHttpGet::Oversize::Fail };
        m_icons.resize(candidates.size());
        m_pendingIcons = int(candidates.size());
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            BoundedHttpGet::start(
                m_manager, candidates[i], icon,
                [this, i](const BoundedHttpGet::Result& result) { iconLoaded(i, result); }, this);
        }
    }

    void iconLoaded(qsizetype index, const BoundedHttpGet::Result& icon)
    {
        if (icon.error) {
            qCDebug(lcTrace).noquote() << "Skipping an icon from" << icon.finalURL.host() << "because" << *icon.error;
        } else {
            m_icons[index] = DownloadedIcon{ icon.finalURL, icon.body };
        }
        if (--m_pendingIcons > 0) {
            return;
        }
        QList<DownloadedIcon> downloaded;
        for (const std::optional<DownloadedIcon>& candidate : std::as_const(m_icons)) {
            if (candidate) {
                downloaded.append(*candidate);
            }
        }
        QtConcurrent::run(&m_workers, &largestImage, downloaded)
            .then(this, [this](const std::optional<DownloadedIcon>& chosen) {
                if (chosen) {
                    m_result.iconData = chosen->bytes;
                    m_result.iconURL = chosen->url;
                }
                finish();
            });
    }

    void fail(const QString& reason)
    {
        const QString host = m_pageURL.host();
        qCWarning(lcNetwork).noquote() << "Could not load a link preview from"
                                       << (host.isEmpty() ? QStringLiteral("(no host)") : host) << "because" << reason;
        m_result = {};
        m_result.error = host.isEmpty() ? QStringLiteral("Could not load the page: %1").arg(reason)
                                        : QStringLiteral("Could not load the page on %1: %2").arg(host, reason);
        finish();
    }

    void finish()
    {
        deleteLater();
        const Completion done = std::move(m_done);
        done(m_result);
    }

    QUrl m_pageURL;
    Completion m_done;
    const Limits m_limits;
    QNetworkAccessManager& m_manager;
    QThreadPool& m_workers;
    LinkMetadataResult m_result;
    QList<std::optional<DownloadedIcon>> m_icons;
    int m_pendingIcons = 0;
};

} // namespace

NetworkLinkMetadataProvider::NetworkLinkMetadataProvider(QObject* parent)
    : NetworkLinkMetadataProvider(Limits{}, parent)
{
}

NetworkLinkMetadataProvider::NetworkLinkMetadataProvider(const Limits& limits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_workers.setMaxThreadCount(2);
    // No cookie is stored or sent: a preview must not let sites recognise the user.
    m_manager.setCookieJar(nullptr);
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NetworkLinkMetadataProvider::~NetworkLinkMetadataProvider()
{
    // Work not yet started is dropped; what runs is bounded (a page parse or icon sizes take milliseconds) and
    // is waited for here, while the fetch it hands its result to still exists.
    m_workers.clear();
    m_workers.waitForDone();
}

void NetworkLinkMetadataProvider::fetch(const QUrl& pageURL, Completion done)
{
    QMetaObject::invokeMethod(
        this, [this, pageURL, done = std::move(done)]() mutable { startFetch(pageURL, std::move(done)); },
        Qt::QueuedConnection);
}

void NetworkLinkMetadataProvider::startFetch(const QUrl& pageURL, Completion done)
{
    auto* fetch = new LinkMetadataFetch(pageURL, std::move(done), m_limits, m_manager, m_workers, &m_fetches);
    fetch->start();
}
