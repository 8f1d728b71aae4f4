#include "Settings/AccessibilitySource.h"
#include "Settings/HistoryList.h"
#include "Settings/HistorySortOrder.h"
#include "Settings/IgnoreApp.h"
#include "Settings/PasteListPosition.h"
#include "Settings/PasteStackSortOption.h"
#include "Settings/RecentHistoriesHotCornerPosition.h"
#include "Settings/RecentHistoriesLimit.h"
#include "Settings/RecognitionLang.h"
#include "Settings/RecognitionLanguage.h"
#include "Settings/SettingPane.h"
#include "Settings/ShortcutName.h"

#include <QLocale>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QJsonValue parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array().first();
}

QByteArray compact(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{ value }).toJson(QJsonDocument::Compact);
}

// Every raw value is distinct and reads back as its own case.
template <typename T> void expectRawValuesRoundTrip()
{
    QSet<QString> seen;
    for (const T value : allCases<T>()) {
        const QString raw = rawValue(value);
        EXPECT_FALSE(seen.contains(raw)) << raw.toStdString();
        seen.insert(raw);
        EXPECT_EQ(fromRawValue<T>(raw), value) << raw.toStdString();
    }
}

} // namespace

TEST(RawValues, RoundTripForEveryCase)
{
    expectRawValuesRoundTrip<SettingPane>();
    expectRawValuesRoundTrip<HistoryList>();
    expectRawValuesRoundTrip<HistorySortOrder>();
    expectRawValuesRoundTrip<RecognitionLanguage>();
    expectRawValuesRoundTrip<ShortcutName>();
}

TEST(SettingPane, ReadsOnlyExactRawValues)
{
    struct Case {
        const char16_t* text;
        std::optional<SettingPane> pane;
    };
    const Case cases[] = {
        { u"general", SettingPane::General },
        { u"behaviors", SettingPane::Behaviors },
        { u"shortcuts", SettingPane::Shortcuts },
        { u"ignore-apps", SettingPane::IgnoreApps },
        { u"about", SettingPane::About },
        { u"General", std::nullopt },
        { u"about ", std::nullopt },
        { u"ignoreApps", std::nullopt },
        { u"", std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromRawValue<SettingPane>(c.text), c.pane) << QStringView(c.text).toString().toStdString();
    }
}

TEST(HistoryList, AllHistoriesIsStoredAsHistory)
{
    EXPECT_EQ(rawValue(HistoryList::All), u"History");
    EXPECT_EQ(allCases<HistoryList>().front(), HistoryList::All);
    EXPECT_EQ(allCases<HistoryList>().back(), HistoryList::Data);
    EXPECT_FALSE(fromRawValue<HistoryList>(u"All"));
}

TEST(RecognitionLanguage, MapsEachLocaleToItsTraineddata)
{
    struct Case {
        const char16_t* raw;
        const char* traineddata;
    };
    const Case cases[] = {
        { u"fr-FR", "fra" },
        { u"it-IT", "ita" },
        { u"de-DE", "deu" },
        { u"es-ES", "spa" },
        { u"pt-BR", "por" },
        { u"zh-Hans", "chi_sim" },
        { u"zh-Hant", "chi_tra" },
        { u"ko-KR", "kor" },
        { u"ja-JP", "jpn" },
        { u"ru-RU", "rus" },
        { u"uk-UA", "ukr" },
        { u"th-TH", "tha" },
        { u"vi-VT", "vie" },
    };
    ASSERT_EQ(std::size(cases), allCases<RecognitionLanguage>().size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const RecognitionLanguage language = allCases<RecognitionLanguage>()[i];
        EXPECT_EQ(rawValue(language), cases[i].raw) << i;
        EXPECT_EQ(tesseractLanguage(language), QString::fromLatin1(cases[i].traineddata)) << i;
    }
    EXPECT_FALSE(fromRawValue<RecognitionLanguage>(u"vi-VN"));
}

TEST(IgnoreApp, ReadsObjectsWithTextIdAndName)
{
    struct Case {
        const char* json;
        std::optional<IgnoreApp> app;
    };
    const Case cases[] = {
        { R"([{"id":"org.gnome.Terminal","name":"Terminal"}])", IgnoreApp{ "org.gnome.Terminal", "Terminal" } },
        { R"([{"name":"Terminal","id":"org.gnome.Terminal","extra":1}])",
            IgnoreApp{ "org.gnome.Terminal", "Terminal" } },
        { R"([{"id":"","name":""}])", IgnoreApp{ "", "" } },
        { R"([{"id":"org.gnome.Terminal"}])", std::nullopt },
        { R"([{"id":"org.gnome.Terminal","name":null}])", std::nullopt },
        { R"([{"id":42,"name":"Terminal"}])", std::nullopt },
        { R"(["org.gnome.Terminal"])", std::nullopt },
        { R"([null])", std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IgnoreApp::fromJson(parse(c.json)), c.app) << c.json;
    }
}

TEST(IgnoreApp, WritesIdBeforeName)
{
    const IgnoreApp app{ QStringLiteral("org.kde.kate"), QStringLiteral("Kate \"editor\"") };
    EXPECT_EQ(compact(app.toJson()), QByteArray(R"([{"id":"org.kde.kate","name":"Kate \"editor\""}])"));
    EXPECT_EQ(IgnoreApp::fromJson(app.toJson()), app);
}

TEST(RecognitionLang, ReadsKnownLanguagesOnly)
{
    struct Case {
        const char* json;
        std::optional<RecognitionLanguage> language;
    };
    const Case cases[] = {
        { R"([{"id":"vi-VT"}])", RecognitionLanguage::Vietnamese },
        { R"([{"id":"zh-Hant"}])", RecognitionLanguage::TraditionalChinese },
        { R"([{"id":"vi-VN"}])", std::nullopt },
        { R"([{"id":"en-US"}])", std::nullopt },
        { R"([{"id":"ZH-HANT"}])", std::nullopt },
        { R"([{"id":7}])", std::nullopt },
        { R"([{}])", std::nullopt },
        { R"(["fr-FR"])", std::nullopt },
    };
    for (const auto& c : cases) {
        const auto lang = RecognitionLang::fromJson(parse(c.json));
        EXPECT_EQ(lang.has_value(), c.language.has_value()) << c.json;
        if (lang && c.language) {
            EXPECT_EQ(lang->id, *c.language) << c.json;
        }
    }
}

TEST(RecognitionLang, KeepsTheStoredVietnameseSpelling)
{
    const RecognitionLang lang{ RecognitionLanguage::Vietnamese };
    EXPECT_EQ(compact(lang.toJson()), QByteArray(R"([{"id":"vi-VT"}])"));
    EXPECT_EQ(RecognitionLang::fromJson(lang.toJson()), lang);
}

TEST(IntegerPositions, OnlyTheirRawValuesNameACase)
{
    EXPECT_EQ(pasteListPositionFromRawValue(0), PasteListPosition::LastPosition);
    EXPECT_EQ(pasteListPositionFromRawValue(1), PasteListPosition::MouseCursor);
    EXPECT_EQ(pasteListPositionFromRawValue(2), std::nullopt);
    EXPECT_EQ(pasteListPositionFromRawValue(-1), std::nullopt);
    EXPECT_EQ(hotCornerPositionFromRawValue(2), RecentHistoriesHotCornerPosition::Right);
    EXPECT_EQ(hotCornerPositionFromRawValue(3), std::nullopt);
    EXPECT_EQ(title(PasteListPosition::MouseCursor), u"Near Mouse Cursor");
    EXPECT_EQ(title(RecentHistoriesHotCornerPosition::Bottom), u"Bottom");
    EXPECT_EQ(pasteStackSortOptionFromRawValue(1), PasteStackSortOption::NewestFirst);
    EXPECT_EQ(pasteStackSortOptionFromRawValue(2), std::nullopt);
}

TEST(RecentHistoriesLimits, AreTheCountsSixToTwelveTitledByTheirDigits)
{
    EXPECT_EQ(recentHistoriesLimitFromRawValue(5), std::nullopt);
    EXPECT_EQ(recentHistoriesLimitFromRawValue(13), std::nullopt);
    QStringList titles;
    for (int count = 6; count <= 12; ++count) {
        const auto limit = recentHistoriesLimitFromRawValue(count);
        ASSERT_TRUE(limit.has_value()) << count;
        EXPECT_EQ(static_cast<int>(*limit), count);
        titles.append(title(*limit));
    }
    EXPECT_EQ(titles.join(u','), u"6,7,8,9,10,11,12");
    EXPECT_EQ(static_cast<int>(allRecentHistoriesLimits.back()), maximumRecentHistoriesLimit);
}

class LanguagesSummary : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(LanguagesSummary, SortsTitlesInPlainTextOrderAndJoinsThemAsAList)
{
    EXPECT_EQ(languagesSummary({}), QString());
    EXPECT_EQ(languagesSummary({ RecognitionLanguage::German }), u"German");
    EXPECT_EQ(languagesSummary({ RecognitionLanguage::Spanish, RecognitionLanguage::French }), u"French and Spanish");

    std::set<RecognitionLanguage> all;
    for (const RecognitionLanguage language : allCases<RecognitionLanguage>()) {
        all.insert(language);
    }
    EXPECT_EQ(languagesSummary(all),
        u"French, German, Italian, Japanese, Korean, Portuguese, Russian, Simplified Chinese, Spanish, Thai, "
        u"Traditional Chinese, Ukrainian, and Vietnamese");
}

TEST(RecognitionLanguage, NamesTheDebianPackageOfItsTrainedData)
{
    EXPECT_EQ(tesseractPackage(RecognitionLanguage::French), u"tesseract-ocr-fra");
    EXPECT_EQ(tesseractPackage(RecognitionLanguage::SimplifiedChinese), u"tesseract-ocr-chi-sim");
    EXPECT_EQ(tesseractPackage(RecognitionLanguage::Vietnamese), u"tesseract-ocr-vie");
}

TEST(ShortcutName, TheSeventhAndEighthPasteShortcutsHaveNoRecorderTitle)
{
    EXPECT_EQ(rawValue(pasteHistoryShortcut(1)), u"pasteHistory1");
    EXPECT_EQ(rawValue(pasteHistoryShortcut(8)), u"pasteHistory8");
    EXPECT_EQ(title(ShortcutName::ShowMainWindow), u"Show main window");
    EXPECT_EQ(title(ShortcutName::PasteHistory6), u"Paste history 6");
    EXPECT_TRUE(title(ShortcutName::PasteHistory7).isEmpty());
    EXPECT_TRUE(title(ShortcutName::PasteHistory8).isEmpty());
    EXPECT_EQ(allCases<ShortcutName>().size(), 12U);
}
