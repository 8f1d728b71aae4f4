#include "Actions/SnippetCommands.h"
#include "Core/NotificationCenter.h"
#include "SharedValues/Shared.h"
#include "Store/UUIDText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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

// The list is switched (also to the list already shown) and the request naming it follows on the same turn of
// the event loop: the snippet list waits for its rows itself.
TEST_P(SelectInMainWindow, SwitchesTheListThenAsksForTheSnippetThere)
{
    const SharedKey<QString> key
        = SharedKey<QString>::settings(QStringLiteral("selectedList"), QStringLiteral("History"));
    Shared<QString>(key).set(GetParam().previousList);
    QList<std::pair<SelectionRequest, QString>> posted;
    NotificationCenter window;
    QObject::connect(&window, &NotificationCenter::shouldSelectSnippet, [&](const SelectionRequest& request) {
        posted.append({ request, Shared<QString>(key).get() });
    });
    const QUuid snippetID = QUuid::createUuid();

    selectInMainWindow(window, snippetID, GetParam().folderID);
    EXPECT_TRUE(posted.isEmpty()) << "the request is a task, not a call";
    QCoreApplication::processEvents();

    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().first, (SelectionRequest{ GetParam().expectedList, snippetID }));
    EXPECT_EQ(posted.first().second, GetParam().expectedList);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectInMainWindow,
    ::testing::Values(
        SelectCase{ "FolderInUpperCase", folderID, QStringLiteral("History"), UUIDText::uppercase(folderID) },
        SelectCase{ "NoFolder", std::nullopt, QStringLiteral("History"), QStringLiteral("Snippets") },
        SelectCase{ "ListAlreadyShown", std::nullopt, QStringLiteral("Snippets"), QStringLiteral("Snippets") }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
