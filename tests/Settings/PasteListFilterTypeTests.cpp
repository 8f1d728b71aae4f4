#include "Settings/PasteListFilterType.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"

#include "Core/AppPaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSettings>

TEST(PasteListFilterType, OnlyItsRawValuesNameAFilterAndEachHasItsTitleAndSymbol)
{
    EXPECT_EQ(pasteListFilterTypeFromRawValue(0), PasteListFilterType::All);
    EXPECT_EQ(pasteListFilterTypeFromRawValue(1), PasteListFilterType::History);
    EXPECT_EQ(pasteListFilterTypeFromRawValue(2), PasteListFilterType::Snippets);
    EXPECT_EQ(pasteListFilterTypeFromRawValue(3), std::nullopt);
    EXPECT_EQ(pasteListFilterTypeFromRawValue(-1), std::nullopt);

    const std::tuple<PasteListFilterType, const char*, const char*> expected[] = {
        { PasteListFilterType::All, "All", "magnifyingglass" },
        { PasteListFilterType::History, "History", "list.clipboard" },
        { PasteListFilterType::Snippets, "Snippets", "doc.append" },
    };
    for (const auto& [filter, text, symbol] : expected) {
        EXPECT_EQ(title(filter), QString::fromUtf8(text));
        EXPECT_EQ(symbolName(filter), QString::fromUtf8(symbol));
    }
}

TEST(PasteListFilterType, SwitchingThreeTimesComesBackToTheFirstFilter)
{
    PasteListFilterType filter = PasteListFilterType::All;
    QList<PasteListFilterType> visited;
    for (int i = 0; i < 3; ++i) {
        filter = nextFilter(filter);
        visited.append(filter);
    }
    EXPECT_EQ(visited,
        QList<PasteListFilterType>(
            { PasteListFilterType::History, PasteListFilterType::Snippets, PasteListFilterType::All }));
}

TEST(PasteListFilterType, IsKeptAsItsNumberAndANumberOfNoFilterReadsAsAll)
{
    TestSupport::resetUserFolders();
    SharedValueStore::shared().reset();
    EXPECT_EQ(SharedValueStore::shared().get(selectedPasteListFilterTypeKey), PasteListFilterType::All);
    SharedValueStore::shared().set(selectedPasteListFilterTypeKey, PasteListFilterType::Snippets);
    EXPECT_EQ(
        QSettings(AppPaths::settingsFile(), QSettings::IniFormat).value("selectedPasteListFilterType").toString(), "2");

    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).setValue("selectedPasteListFilterType", 7);
    SharedValueStore::shared().reset();
    EXPECT_EQ(SharedValueStore::shared().get(selectedPasteListFilterTypeKey), PasteListFilterType::All);
    SharedValueStore::shared().reset();
}
