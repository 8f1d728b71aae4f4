#include "AppDelegate/UpdateChecker.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"
#include "Extensions/AppVersion.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Widgets/AlertWidth.h"
#include "Widgets/LiteralText.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QVersionNumber>

#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds transferTimeout = 15s;
constexpr int maximumRedirects = 5;

UpdateChecker::Result failure(const QString& error)
{
    UpdateChecker::Result result;
    result.status = UpdateChecker::Result::Status::Failed;
    result.error = error;
    return result;
}

bool isSecureURL(const QUrl& url)
{
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QNetworkRequest feedRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(transferTimeout.count()));
    // Redirects may not leave HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

} // namespace

QString UpdateChecker::menuTitle()
{
    return tr("Check for Updates…");
}

UpdateChecker::UpdateChecker(QNetworkAccessManager* network, QString currentVersion, QObject* parent)
    : QObject(parent)
    , m_network(network ? network : new QNetworkAccessManager(this))
    , m_currentVersion(std::move(currentVersion))
{
}

UpdateChecker::UpdateChecker(QObject* parent)
    : UpdateChecker(nullptr, appVersion(), parent)
{
}

UpdateChecker::~UpdateChecker()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateChecker::check()
{
    m_checking = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    const QString feed = Shared<QString>(updateFeedURLKey).get().trimmed();
    if (feed.isEmpty()) {
        finishWith(Result{ Result::Status::NoFeed, {}, {}, {} });
        return;
    }
    const QUrl url(feed, QUrl::StrictMode);
    if (!isSecureURL(url)) {
        finishWith(failure(tr("The update feed must be an https address.")));
        return;
    }
    QNetworkReply* reply = m_network->get(feedRequest(url));
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        if (received > maximumFeedBytes || total > maximumFeedBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishReply(reply); });
}

void UpdateChecker::finishReply(QNetworkReply* reply)
{
    reply->deleteLater();
    m_reply = nullptr;
    const QByteArray body = reply->read(maximumFeedBytes + 1);
    if (body.size() > maximumFeedBytes || reply->bytesAvailable() > 0) {
        finishWith(failure(tr("The update feed is too large.")));
    } else if (reply->error() != QNetworkReply::NoError) {
        finishWith(failure(reply->errorString()));
    } else {
        finishWith(evaluateFeed(body, m_currentVersion));
    }
}

void UpdateChecker::finishWith(const Result& result)
{
    if (result.status == Result::Status::Failed) {
        qCWarning(lcNetwork) << "Update check failed:" << result.error;
    }
    // Always later, so that a caller connecting to finished() after check() hears the outcome.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            m_checking = false;
            const Presentation presentation = std::exchange(m_presentation, Presentation::Nothing);
            emit finished(result);
            if (presentation == Presentation::Everything
                || (presentation == Presentation::UpdateOnly && result.status == Result::Status::UpdateAvailable)) {
                present(result, m_dialogParent);
            }
        },
        Qt::QueuedConnection);
}

UpdateChecker::Result UpdateChecker::evaluateFeed(const QByteArray& body, const QString& currentVersion)
{
    const QJsonObject feed = QJsonDocument::fromJson(body).object();
    const QString latest = feed.value(QStringLiteral("version")).toString();
    const QVersionNumber latestNumber = QVersionNumber::fromString(latest);
    if (latestNumber.isNull()) {
        return failure(tr("The update feed names no version."));
    }
    Result result;
    result.latestVersion = latest;
    if (QVersionNumber::compare(latestNumber, QVersionNumber::fromString(currentVersion)) <= 0) {
        result.status = Result::Status::UpToDate;
        return result;
    }
    const QUrl page(feed.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    if (!isSecureURL(page)) {
        return failure(tr("The update feed names no https download page."));
    }
    result.status = Result::Status::UpdateAvailable;
    result.downloadPage = page;
    return result;
}

void UpdateChecker::checkForUpdates(QWidget* dialogParent)
{
    m_presentation = Presentation::Everything;
    m_dialogParent = dialogParent;
    if (!m_checking) {
        check();
    }
}

void UpdateChecker::checkInBackground()
{
    if (m_checking) {
        return;
    }
    m_presentation = Presentation::UpdateOnly;
    m_dialogParent = nullptr;
    check();
}

bool UpdateChecker::automaticallyChecksForUpdates() const
{
    return Shared<bool>(automaticallyCheckForUpdatesKey).get();
}

void UpdateChecker::setAutomaticallyChecksForUpdates(bool on)
{
    Shared<bool>(automaticallyCheckForUpdatesKey).set(on);
}

bool UpdateChecker::checksAtLaunch() const
{
    return automaticallyChecksForUpdates() && !Shared<QString>(updateFeedURLKey).get().trimmed().isEmpty();
}

void UpdateChecker::present(const Result& result, QWidget* dialogParent)
{
    auto* box = new QMessageBox(dialogParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    switch (result.status) {
    case Result::Status::NoFeed:
        box->setText(tr("No update feed is set."));
        setLiteralInformativeText(*box,
            tr("Quorvane looks for new releases at the https address of the setting “updateFeedURL” in %1, "
               "which is empty.")
                .arg(AppPaths::settingsFile()));
        break;
    case Result::Status::UpToDate:
        box->setText(tr("Quorvane is up to date."));
        setLiteralInformativeText(*box, tr("Version %1 is the latest.").arg(m_currentVersion));
        break;
    case Result::Status::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(tr("Could not check for updates."));
        setLiteralInformativeText(*box, result.error);
        break;
    case Result::Status::UpdateAvailable: {
        box->setText(tr("Quorvane %1 is available.").arg(result.latestVersion));
        setLiteralInformativeText(*box, tr("You have version %1.").arg(m_currentVersion));
        QPushButton* open = box->addButton(tr("Open Download Page"), QMessageBox::AcceptRole);
        box->addButton(tr("Later"), QMessageBox::RejectRole);
        const QUrl page = result.downloadPage;
        connect(open, &QPushButton::clicked, this, [page] { QDesktopServices::openUrl(page); });
        break;
    }
    }
    box->setWindowTitle(menuTitle());
    keepAlertAsWideAsItsText(*box);
    box->open();
}
