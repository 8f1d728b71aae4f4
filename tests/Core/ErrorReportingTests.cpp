#include "MessageCapture.h"

#include "Core/ErrorReporting.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString expectedLine(unsigned line, const std::source_location& caller, const char* message)
{
    return QStringLiteral("ErrorReportingTests.cpp:%1, %2 -> %3")
        .arg(line)
        .arg(QString::fromUtf8(caller.function_name()), QString::fromUtf8(message));
}

TEST(ErrorReporting, ReportsFailuresWithTheCallersLocationAndIgnoresCancellation)
{
    struct Case {
        const char* name;
        std::function<void()> work;
        bool completed;
        const char* logged; // null: nothing is logged
    };
    const Case cases[] = {
        { "completes", [] {}, true, nullptr },
        { "cancelled", [] { throw CancellationError(); }, false, nullptr },
        { "std::exception", [] { throw std::runtime_error("disk full"); }, false, "disk full" },
        { "unknown", [] { throw 42; }, false, "unknown error" },
    };
    for (const Case& c : cases) {
        MessageCapture log;
        const unsigned line = __LINE__ + 1;
        const bool completed = withErrorReporting(c.work);
        EXPECT_EQ(completed, c.completed) << c.name;
        const auto lines = log.inCategory("quorvane.runtime");
        if (c.logged == nullptr) {
            EXPECT_TRUE(lines.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << c.name;
        EXPECT_EQ(lines.first().type, QtWarningMsg);
        EXPECT_EQ(lines.first().text, expectedLine(line, std::source_location::current(), c.logged)) << c.name;
    }
}

TEST(ErrorReporting, ValueVariantGivesTheResultOrNone)
{
    MessageCapture log;
    EXPECT_EQ(
        withErrorReporting([] { return QStringLiteral("rows"); }), std::optional<QString>(QStringLiteral("rows")));
    EXPECT_EQ(withErrorReporting([]() -> int { throw std::runtime_error("no database"); }), std::nullopt);
    EXPECT_EQ(withErrorReporting([]() -> int { throw CancellationError(); }), std::nullopt);
    EXPECT_EQ(log.inCategory("quorvane.runtime").size(), 1);
}

} // namespace
