#pragma once

#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Settings/PasteListFilterType.h"
#include "Settings/PasteListPosition.h"
#include "Settings/PasteStackSortOption.h"
#include "Settings/RecentHistoriesHotCornerPosition.h"
#include "Settings/RecentHistoriesLimit.h"
#include "Settings/SettingPane.h"
#include "SharedValues/SharedKey.h"

// Every setting kept in the settings file, each declared once with its stored name and default. Every
// reader and writer uses these declarations; a new setting is added here, never declared where it is used.
// The names are what users' settings files already hold: renaming one loses the user's choice.

// Application
inline const SharedKey<bool> showDockIconKey = SharedKey<bool>::settings(QStringLiteral("showDockIcon"), true);
inline const SharedKey<bool> showMenuBarIconKey = SharedKey<bool>::settings(QStringLiteral("showMenuBarIcon"), true);
inline const SharedKey<bool> isFirstLaunchKey = SharedKey<bool>::settings(QStringLiteral("isFirstLaunch"), true);
// An HTTPS feed the update check reads; empty: no check.
inline const SharedKey<QString> updateFeedURLKey = SharedKey<QString>::settings(QStringLiteral("updateFeedURL"), {});
// Whether the feed is read without being asked (the About pane's switch); off until the user turns it on.
inline const SharedKey<bool> automaticallyCheckForUpdatesKey
    = SharedKey<bool>::settings(QStringLiteral("automaticallyCheckForUpdates"), false);
// The maker's pages the application menu links to (an e-mail address for the contact); empty: the link is
// not offered.
inline const SharedKey<QString> makerWebsiteURLKey
    = SharedKey<QString>::settings(QStringLiteral("makerWebsiteURL"), {});
inline const SharedKey<QString> makerPrivacyPolicyURLKey
    = SharedKey<QString>::settings(QStringLiteral("makerPrivacyPolicyURL"), {});
inline const SharedKey<QString> makerTermsOfServiceURLKey
    = SharedKey<QString>::settings(QStringLiteral("makerTermsOfServiceURL"), {});
inline const SharedKey<QString> makerContactEmailKey
    = SharedKey<QString>::settings(QStringLiteral("makerContactEmail"), {});
inline const SharedKey<QString> makerMoreAppsURLKey
    = SharedKey<QString>::settings(QStringLiteral("makerMoreAppsURL"), {});
inline const SharedKey<QString> makerMastodonURLKey
    = SharedKey<QString>::settings(QStringLiteral("makerMastodonURL"), {});
inline const SharedKey<QString> makerXURLKey = SharedKey<QString>::settings(QStringLiteral("makerXURL"), {});

// Recording and enrichment
inline const SharedKey<int> historyLimitKey = SharedKey<int>::settings(QStringLiteral("historyLimit"), 2000);
inline const SharedKey<bool> previewLinksKey = SharedKey<bool>::settings(QStringLiteral("previewLinks"), false);
inline const SharedKey<bool> previewLinksConfirmedKey
    = SharedKey<bool>::settings(QStringLiteral("previewLinksConfirmed"), false);
inline const SharedKey<bool> extractTextFromImagesKey
    = SharedKey<bool>::settings(QStringLiteral("extractTextFromImages"), false);

// Lists and panels
// The main window's list: a HistoryList raw value, "Snippets", "Unsorted" or a folder's upper-case UUID text.
inline const SharedKey<QString> selectedListKey
    = SharedKey<QString>::settings(QStringLiteral("selectedList"), rawValue(HistoryList::All));
// The sidebar's expanded sections: their row identifiers joined by commas; none until the user first expanded or
// collapsed one.
inline const SharedKey<std::optional<QString>> sidebarExpandedItemsKey
    = SharedKey<std::optional<QString>>::settings(QStringLiteral("sidebarExpandedItems"), std::nullopt);
// The main window's toolbar as the user arranged it: item identifiers joined by commas; none for the default
// arrangement. Identifiers that name no item are passed over.
inline const SharedKey<std::optional<QString>> mainToolbarItemsKey
    = SharedKey<std::optional<QString>>::settings(QStringLiteral("mainToolbarItems"), std::nullopt);
// Where the main window was when it was last closed: the left and top of its frame and its width and height,
// in the screen's device-independent pixels, separated by spaces; none before it was first closed.
inline const SharedKey<std::optional<QString>> mainWindowFrameKey
    = SharedKey<std::optional<QString>>::settings(QStringLiteral("mainWindowFrame"), std::nullopt);
inline const SharedKey<HistorySortOrder> historiesSortOrderKey
    = SharedKey<HistorySortOrder>::settings(QStringLiteral("historiesSortOrder"), HistorySortOrder::DateCopied);
inline const SharedKey<HistorySortOrder> recentHistoriesSortOrderKey
    = SharedKey<HistorySortOrder>::settings(QStringLiteral("recentHistoriesSortOrder"), HistorySortOrder::DateCopied);
inline const SharedKey<bool> recentHistoriesHotCornerEnabledKey
    = SharedKey<bool>::settings(QStringLiteral("recentHistoriesHotCornerEnabled"), false);
inline const SharedKey<RecentHistoriesHotCornerPosition> recentHistoriesHotCornerPositionKey
    = SharedKey<RecentHistoriesHotCornerPosition>::settings(
        QStringLiteral("recentHistoriesHotCornerPosition"), RecentHistoriesHotCornerPosition::Right);
inline const SharedKey<PasteListPosition> pasteListPositionKey
    = SharedKey<PasteListPosition>::settings(QStringLiteral("pasteListPosition"), PasteListPosition::LastPosition);
// Where the paste list was when it was last hidden: the left and top of its frame, in the screen's
// device-independent pixels, separated by a space; none before it was first hidden. It opens there again when
// pasteListPosition says LastPosition, also after a restart.
inline const SharedKey<std::optional<QString>> pasteListOriginKey
    = SharedKey<std::optional<QString>>::settings(QStringLiteral("pasteListOrigin"), std::nullopt);
// What the paste list shows: histories and snippets, or one of them.
inline const SharedKey<PasteListFilterType> selectedPasteListFilterTypeKey
    = SharedKey<PasteListFilterType>::settings(QStringLiteral("selectedPasteListFilterType"), PasteListFilterType::All);

// The paste stack and the recent-histories panel
inline const SharedKey<PasteStackSortOption> pasteStackSortOptionKey = SharedKey<PasteStackSortOption>::settings(
    QStringLiteral("pasteStackSortOption"), PasteStackSortOption::OldestFirst);
inline const SharedKey<RecentHistoriesLimit> recentHistoriesLimitKey
    = SharedKey<RecentHistoriesLimit>::settings(QStringLiteral("recentHistoriesLimit"), RecentHistoriesLimit::Six);

// Settings window
inline const SharedKey<SettingPane> selectedSettingPaneKey
    = SharedKey<SettingPane>::settings(QStringLiteral("selectedSettingPane"), SettingPane::General);
