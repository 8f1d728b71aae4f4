#include "Core/Logging.h"

#include <gtest/gtest.h>

namespace {

// A user's log, with no rules set, holds every area's information and warnings and none of the traces, which the
// end-to-end tests (and anyone tracing a fault) turn on with a rule.
TEST(Logging, TracesAreOffUnlessARuleTurnsThemOnAndEveryAreasInformationIsOn)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) << "this test reads the rules a user starts with";
    const QLoggingCategory* areas[] = { &lcPersistence(), &lcDatabase(), &lcRuntime(), &lcSharedValues(), &lcRichText(),
        &lcDesktop(), &lcApp(), &lcPasteboard(), &lcKeyboard(), &lcNetwork(), &lcRecognition(), &lcInterface() };
    for (const QLoggingCategory* area : areas) {
        EXPECT_TRUE(area->isInfoEnabled()) << area->categoryName();
        EXPECT_TRUE(area->isWarningEnabled()) << area->categoryName();
    }
    EXPECT_FALSE(lcTrace().isDebugEnabled());
    EXPECT_FALSE(lcTrace().isInfoEnabled());
    EXPECT_TRUE(lcTrace().isWarningEnabled());

    for (const char* rules : { "quorvane.trace=true", "quorvane.*.debug=true" }) {
        QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
        EXPECT_TRUE(lcTrace().isDebugEnabled()) << rules;
    }
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcTrace().isDebugEnabled());
}

} // namespace
