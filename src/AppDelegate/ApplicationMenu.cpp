#include "AppDelegate/ApplicationMenu.h"

#include "AppDelegate/UpdateChecker.h"
#include "Platform/Desktop/Desktop.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"

#include <QAction>
#include <QCoreApplication>

namespace {

struct MakerLinkInfo {
    const char* actionName;
    const char* title;
    const SharedKey<QString>& address;
};

const MakerLinkInfo& infoOf(ApplicationMenu::MakerLink link)
{
    static const MakerLinkInfo infos[] = {
        { "goToWebsite", QT_TRANSLATE_NOOP("ApplicationMenu", "Website"), makerWebsiteURLKey },
        { "goToPrivacyPolicy", QT_TRANSLATE_NOOP("ApplicationMenu", "Privacy Policy"), makerPrivacyPolicyURLKey },
        { "goToTermsOfService", QT_TRANSLATE_NOOP("ApplicationMenu", "Terms of Service"), makerTermsOfServiceURLKey },
        { "emailUs", QT_TRANSLATE_NOOP("ApplicationMenu", "Email Us"), makerContactEmailKey },
        { "goToMoreApps", QT_TRANSLATE_NOOP("ApplicationMenu", "More Apps"), makerMoreAppsURLKey },
        { "goToMastondon", QT_TRANSLATE_NOOP("ApplicationMenu", "Mastodon"), makerMastodonURLKey },
        { "goToX", QT_TRANSLATE_NOOP("ApplicationMenu", "X"), makerXURLKey },
    };
    static_assert(std::size(infos) == ApplicationMenu::makerLinks.size());
    return infos[static_cast<int>(link)];
}

std::optional<QUrl> webPage(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> newMailTo(QString address)
{
    if (address.startsWith(u"mailto:", Qt::CaseInsensitive)) {
        address.remove(0, 7);
    }
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at == address.size() - 1 || address.contains(u' ') || address.contains(u'?')) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

} // namespace

ApplicationMenu::ApplicationMenu(
    Desktop& desktop, std::function<void()> checkForUpdates, std::function<void()> showSettings, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_checkForUpdates(new QAction(UpdateChecker::menuTitle(), this))
    , m_settings(new QAction(tr("Settings…"), this))
{
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    connect(m_checkForUpdates, &QAction::triggered, this, [run = std::move(checkForUpdates)] { run(); });
    m_settings->setObjectName(QStringLiteral("showSettings"));
    connect(m_settings, &QAction::triggered, this, [run = std::move(showSettings)] { run(); });
    for (const MakerLink link : makerLinks) {
        const MakerLinkInfo& info = infoOf(link);
        auto* item = new QAction(QCoreApplication::translate("ApplicationMenu", info.title), this);
        item->setObjectName(QLatin1String(info.actionName));
        connect(item, &QAction::triggered, this, [this, link] {
            if (const std::optional<QUrl> url = makerLinkURL(link)) {
                m_desktop.openURL(*url);
            }
        });
        m_makerLinkItems.append(item);
    }
    m_makerLinksObservation = observe([this] { updateMakerLinks(); });
}

ApplicationMenu::~ApplicationMenu() = default;

QAction* ApplicationMenu::makerLinkItem(MakerLink link) const
{
    return m_makerLinkItems.at(static_cast<int>(link));
}

std::optional<QUrl> ApplicationMenu::makerLinkURL(MakerLink link)
{
    const QString address = Shared<QString>(infoOf(link).address).get().trimmed();
    if (address.isEmpty()) {
        return std::nullopt;
    }
    return link == MakerLink::EmailUs ? newMailTo(address) : webPage(address);
}

void ApplicationMenu::updateMakerLinks()
{
    for (const MakerLink link : makerLinks) {
        makerLinkItem(link)->setVisible(makerLinkURL(link).has_value());
    }
}
