#include "Core/AppPaths.h"
#include "Settings/SettingsFileKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class SettingsFileKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        QDir().mkpath(AppPaths::dataDirectory());
    }
    void TearDown() override { SharedValueStore::shared().reset(); }

    static QString pathOf(const char* name)
    {
        return AppPaths::dataDirectory() + QLatin1Char('/') + QLatin1String(name);
    }
    static void write(const char* name, const QByteArray& bytes)
    {
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const char* name)
    {
        QFile file(pathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SettingsFileKeysTest, AListWithABadElementKeepsItsGoodElementsAndTheFileStaysAsItWas)
{
    const QByteArray stored = R"([{"id":"fr-FR"},{"id":"xx-XX"},{"id":"vi-VT"},7])";
    write("recognition_langs.json", stored);
    const auto langs = SharedValueStore::shared().get(recognitionLangsFileKey);
    EXPECT_EQ(langs, (QList<RecognitionLang>{ { RecognitionLanguage::French }, { RecognitionLanguage::Vietnamese } }));
    EXPECT_EQ(tesseractLanguage(langs.last().id), QStringLiteral("vie"));
    EXPECT_EQ(read("recognition_langs.json"), stored);
}

TEST_F(SettingsFileKeysTest, IgnoreListReadsAndWritesTheJsonArray)
{
    EXPECT_TRUE(SharedValueStore::shared().get(ignoreAppsFileKey).isEmpty());
    SharedValueStore::shared().set(
        ignoreAppsFileKey, QList<IgnoreApp>{ { QStringLiteral("org.example.Vault"), QStringLiteral("Vault") } });
    EXPECT_EQ(read("ignore_apps.json"), QByteArray(R"([{"id":"org.example.Vault","name":"Vault"}])"));
}
