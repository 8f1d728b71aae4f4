#include "Actions/SnippetCommands.h"
#include "Core/NotificationCenter.h"
#include "SharedValues/Shared.h"
#include "Store/UUIDText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

struct SelectCase {
    const char* name;
    std::optional<QUuid> folderID;
    QString previousList;
    QString expectedList;
};

void PrintTo(const SelectCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SelectInMainWindow : public ::testing::TestWithParam<SelectCase> { };

const QUuid folderID = QUuid::createUuid();

TEST_P(SelectInMainWindow, SwitchesTheListThenAsksForTheSnippet200msLater)
{
    const SharedKey<QString> key
        = SharedKey<QString>::settings(QStringLiteral("selectedList"), QStringLiteral("History"));
    Shared<QString>(key).set(GetParam().previousList);
    QSignalSpy selected(&NotificationCenter::shared(), &NotificationCenter::shouldSelectSnippet);
    const QUuid snippetID = QUuid::createUuid();
    QElapsedTimer elapsed;
    elapsed.start();

    selectInMainWindow(snippetID, GetParam().folderID);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return Shared<QString>(key).get() == GetParam().expectedList; }));
    EXPECT_EQ(selected.count(), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return selected.count() == 1; }));
    EXPECT_GE(elapsed.elapsed(), 200);
    EXPECT_EQ(selected.first().first().value<QUuid>(), snippetID);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectInMainWindow,
    ::testing::Values(
        SelectCase{ "FolderInUpperCase", folderID, QStringLiteral("History"), UUIDText::uppercase(folderID) },
        SelectCase{ "NoFolder", std::nullopt, QStringLiteral("History"), QStringLiteral("Snippets") },
        SelectCase{ "ListAlreadyShown", std::nullopt, QStringLiteral("Snippets"), QStringLiteral("Snippets") }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
