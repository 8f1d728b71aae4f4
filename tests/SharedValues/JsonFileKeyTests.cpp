#include "FileFixture.h"
#include "MessageCapture.h"

#include "Core/AppPaths.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

// The shape of the ignore list: {"id": bundle identifier, "name": display name}.
struct App {
    QString id;
    QString name;

    static std::optional<App> fromJson(const QJsonValue& json)
    {
        const QJsonObject object = json.toObject();
        if (!object.value(QLatin1String("id")).isString() || !object.value(QLatin1String("name")).isString()) {
            return std::nullopt;
        }
        return App{ object.value(QLatin1String("id")).toString(), object.value(QLatin1String("name")).toString() };
    }

    QJsonValue toJson() const { return QJsonObject{ { QStringLiteral("id"), id }, { QStringLiteral("name"), name } }; }

    bool operator==(const App&) const = default;
};

const SharedKey<QList<App>> appsKey = SharedKey<QList<App>>::jsonFile(QStringLiteral("apps.json"));

QString appsPath()
{
    return AppPaths::dataDirectory() + QStringLiteral("/apps.json");
}

class JsonFileKeyTest : public FileFixture {
protected:
    static void writeAppsFile(const QByteArray& contents) { writeFile(appsPath(), contents); }
};

TEST_F(JsonFileKeyTest, MissingFileReadsAsTheDefaultAndIsNotCreated)
{
    SharedValueStore store;
    const auto withDefault = SharedKey<QList<App>>::jsonFile(
        QStringLiteral("apps.json"), { App{ QStringLiteral("a"), QStringLiteral("A") } });
    EXPECT_EQ(store.get(withDefault), (QList<App>{ App{ QStringLiteral("a"), QStringLiteral("A") } }));
    EXPECT_FALSE(QFile::exists(appsPath()));
}

TEST_F(JsonFileKeyTest, FileWithoutAnArrayReadsAsTheDefaultWithAWarning)
{
    const QByteArray contents[] = {
        R"({"id":"a","name":"A"})",
        "[{\"id\":\"a\",",
        "",
        "\"text\"",
        "\xff\xfe garbage",
    };
    for (const QByteArray& content : contents) {
        writeAppsFile(content);
        MessageCapture log;
        SharedValueStore store;
        EXPECT_TRUE(store.get(appsKey).isEmpty()) << content.constData();
        EXPECT_EQ(log.inCategory("quorvane.sharedvalues").size(), 1) << content.constData();
        EXPECT_EQ(readFile(appsPath()), content);
    }
}

TEST_F(JsonFileKeyTest, BadElementsAreLeftOutAndTheFileIsLeftAlone)
{
    const QByteArray content = R"([{"id":"a","name":"A"}, 7, {"id":"b"}, null, {"name":"C","id":"c","extra":1}])";
    writeAppsFile(content);
    SharedValueStore store;
    EXPECT_EQ(store.get(appsKey),
        (QList<App>{ { QStringLiteral("a"), QStringLiteral("A") }, { QStringLiteral("c"), QStringLiteral("C") } }));
    EXPECT_EQ(readFile(appsPath()), content);
}

TEST_F(JsonFileKeyTest, WriteIsACompactArrayOnlyTheOwnerCanRead)
{
    writeAppsFile("[]");
    ASSERT_TRUE(QFile::setPermissions(appsPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    SharedValueStore store;
    store.set(appsKey, { { QStringLiteral("org.example.Pass"), QStringLiteral("Päss \"Keeper\"") } });

    EXPECT_EQ(readFile(appsPath()), QByteArray(R"([{"id":"org.example.Pass","name":"Päss \"Keeper\""}])"));
    EXPECT_EQ(fileMode(appsPath()), 0600);
    EXPECT_EQ(QDir(AppPaths::dataDirectory()).entryList(QDir::Files), QStringList{ QStringLiteral("apps.json") });

    SharedValueStore nextProcess;
    EXPECT_EQ(nextProcess.get(appsKey), store.get(appsKey));
}

TEST_F(JsonFileKeyTest, FirstWriteCreatesThePrivateDataFolder)
{
    SharedValueStore store;
    store.set(appsKey, {});
    EXPECT_EQ(readFile(appsPath()), QByteArray("[]"));
    EXPECT_EQ(fileMode(AppPaths::dataDirectory()), 0700);
}

TEST_F(JsonFileKeyTest, FailedWriteIsLoggedAndTheValueStillHolds)
{
    // A file where the data folder should be: the folder cannot be made, so neither can the list's file.
    QDir(AppPaths::dataDirectory()).removeRecursively();
    writeFile(AppPaths::dataDirectory(), "not a folder");
    const QList<App> apps{ { QStringLiteral("a"), QStringLiteral("A") } };
    SharedValueStore store;
    {
        MessageCapture log;
        store.set(appsKey, apps);
        EXPECT_EQ(log.inCategory("quorvane.sharedvalues").size(), 1);
    }
    EXPECT_EQ(store.get(appsKey), apps);
    EXPECT_EQ(store.readProblem(appsKey), std::nullopt);
    EXPECT_EQ(readFile(AppPaths::dataDirectory()), QByteArray("not a folder"));
}

// A file that did not read whole keeps what the user had in it: a new list lives in memory only.
TEST_F(JsonFileKeyTest, FileThatDidNotReadWholeIsNeverOverwritten)
{
    const QByteArray contents[] = {
        "[{\"id\":\"a\",",
        R"({"id":"a","name":"A"})",
        R"([{"id":"a","name":"A"}, {"id":"b"}])",
    };
    for (const QByteArray& content : contents) {
        writeAppsFile(content);
        SharedValueStore store;
        const auto problem = store.readProblem(appsKey);
        ASSERT_TRUE(problem) << content.constData();
        EXPECT_TRUE(problem->contains(appsPath())) << problem->toStdString();

        const QList<App> edited{ { QStringLiteral("z"), QStringLiteral("Z") } };
        store.set(appsKey, edited);
        EXPECT_EQ(store.get(appsKey), edited);
        EXPECT_EQ(readFile(appsPath()), content);
        EXPECT_EQ(QDir(AppPaths::dataDirectory()).entryList(QDir::Files), QStringList{ QStringLiteral("apps.json") });
    }
}

TEST_F(JsonFileKeyTest, ReloadReadsTheMendedFileAndReRunsObservations)
{
    writeAppsFile("[{\"id\":");
    SharedValueStore store;
    QList<std::optional<QString>> seenProblems;
    QList<qsizetype> seenSizes;
    const ObservationToken token = observe([&] {
        seenProblems.append(store.readProblem(appsKey));
        seenSizes.append(store.get(appsKey).size());
    });
    ASSERT_EQ(seenProblems.size(), 1);
    EXPECT_TRUE(seenProblems.last());

    writeAppsFile(R"([{"id":"a","name":"A"}])");
    store.reload(appsKey);
    EXPECT_EQ(seenProblems.last(), std::nullopt);
    EXPECT_EQ(seenSizes.last(), 1);

    store.set(appsKey, {});
    EXPECT_EQ(readFile(appsPath()), QByteArray("[]"));
}

} // namespace
