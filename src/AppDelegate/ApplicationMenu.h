#pragma once

#include "SharedValues/ObservationToken.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class Desktop;
class QAction;

// The actions of the application's own menu, for the main window to place in its menu bar: checking for
// updates, the settings, and the links to the maker's pages (goToWebsite, goToPrivacyPolicy,
// goToTermsOfService, emailUs, goToMoreApps, goToMastondon, goToX, which are also their object names). A
// maker link is shown only while its setting holds an address it can open, and follows the setting at
// once. Main thread only.
class ApplicationMenu final : public QObject {
    Q_OBJECT

public:
    enum class MakerLink { Website, PrivacyPolicy, TermsOfService, EmailUs, MoreApps, Mastodon, X };
    static constexpr std::array<MakerLink, 7> makerLinks{ MakerLink::Website, MakerLink::PrivacyPolicy,
        MakerLink::TermsOfService, MakerLink::EmailUs, MakerLink::MoreApps, MakerLink::Mastodon, MakerLink::X };

    // The desktop opens the links and must outlive the menu.
    ApplicationMenu(Desktop& desktop, std::function<void()> checkForUpdates, std::function<void()> showSettings,
        QObject* parent = nullptr);
    ~ApplicationMenu() override;

    QAction* checkForUpdateMenuItem() const { return m_checkForUpdates; } // "Check for Updates…"
    QAction* settingsItem() const { return m_settings; } // "Settings…"
    QAction* makerLinkItem(MakerLink link) const;

    // What the link opens: an http or https page, or for EmailUs a new mail to the address; none while
    // its setting holds nothing of the kind.
    static std::optional<QUrl> makerLinkURL(MakerLink link);

private:
    void updateMakerLinks();

    Desktop& m_desktop;
    QAction* m_checkForUpdates;
    QAction* m_settings;
    QList<QAction*> m_makerLinkItems;
    ObservationToken m_makerLinksObservation;
};
