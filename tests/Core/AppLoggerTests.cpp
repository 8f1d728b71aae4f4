#include "MessageCapture.h"

#include "Core/AppLogger.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

namespace {

TEST(AppLogger, WritesFileLineFunctionAndMessageAtTheGivenLevel)
{
    struct Case {
        QtMsgType level;
        QtMsgType written;
    };
    const Case cases[] = {
        { QtDebugMsg, QtDebugMsg }, { QtInfoMsg, QtInfoMsg }, { QtWarningMsg, QtWarningMsg },
        { QtCriticalMsg, QtCriticalMsg }, { QtFatalMsg, QtCriticalMsg }, // a log line never ends the process
    };
    for (const Case& c : cases) {
        MessageCapture log;
        const unsigned line = __LINE__ + 1;
        AppLogger::log(c.level, [] { return QStringLiteral("Failed to register hotKey: 9, 256"); });
        const auto lines = log.inCategory("quorvane.app");
        ASSERT_EQ(lines.size(), 1) << c.level;
        EXPECT_EQ(lines.first().type, c.written);
        EXPECT_EQ(lines.first().text,
            QStringLiteral("AppLoggerTests.cpp:%1, %2 -> Failed to register hotKey: 9, 256")
                .arg(line)
                .arg(QString::fromUtf8(std::source_location::current().function_name())));
    }
}

TEST(AppLogger, DisabledLevelNeverBuildsTheMessage)
{
    MessageCapture log;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.app.critical=false"));
    bool built = false;
    AppLogger::log(QtCriticalMsg, [&built] {
        built = true;
        return QStringLiteral("expensive");
    });
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(built);
    EXPECT_TRUE(log.inCategory("quorvane.app").isEmpty());
}

} // namespace
