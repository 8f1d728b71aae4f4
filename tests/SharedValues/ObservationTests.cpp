#include "MessageCapture.h"

#include "SharedValues/ObservationLoop.h"
#include "SharedValues/ObservedValue.h"

#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>

namespace {

TEST(Observation, RunsAtOnceAndAgainOnlyWhenSomethingItReadChanges)
{
    ObservedValue<int> read(1);
    ObservedValue<int> unread(1);
    int runs = 0;
    int seen = 0;
    const ObservationToken token = observe([&] {
        ++runs;
        seen = read.get();
    });
    EXPECT_EQ(runs, 1);

    read.set(2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen, 2);

    unread.set(5);
    EXPECT_EQ(runs, 2);

    read.set(2); // setting an equal value still notifies
    EXPECT_EQ(runs, 3);
}

TEST(Observation, CollectsDependenciesAfreshOnEveryRun)
{
    ObservedValue<bool> useFirst(true);
    ObservedValue<QString> first(QStringLiteral("a"));
    ObservedValue<QString> second(QStringLiteral("b"));
    QString seen;
    int runs = 0;
    const ObservationToken token = observe([&] {
        ++runs;
        seen = useFirst.get() ? first.get() : second.get();
    });

    useFirst.set(false);
    EXPECT_EQ(seen, QStringLiteral("b"));
    EXPECT_EQ(runs, 2);

    first.set(QStringLiteral("no longer read"));
    EXPECT_EQ(runs, 2);

    second.set(QStringLiteral("c"));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(seen, QStringLiteral("c"));
}

TEST(Observation, StopsForGoodWhenItsTokenGoesAndFreesItsBody)
{
    ObservedValue<int> value;
    int runs = 0;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    {
        const ObservationToken token = observe([&runs, &value, captured] {
            ++runs;
            value.get();
        });
        captured.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    value.set(1);
    EXPECT_EQ(runs, 1);

    ObservationToken released = observe([&] {
        ++runs;
        value.get();
    });
    ObservationToken moved = std::move(released);
    EXPECT_FALSE(released.isActive());
    value.set(2);
    EXPECT_EQ(runs, 3);
    moved.release();
    value.set(3);
    EXPECT_EQ(runs, 3);
}

TEST(Observation, BodyThatWritesWhatItReadsRunsOnceMoreAndNeverRecurses)
{
    ObservedValue<int> counter(0);
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    const ObservationToken token = observe([&] {
        ++runs;
        ++depth;
        deepest = std::max(deepest, depth);
        counter.set(counter.get() + 1);
        --depth;
    });
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(counter.get(), 2);

    counter.set(10); // still observed after settling
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(deepest, 1);
}

TEST(Observation, BodyThatSettlesAfterItsOwnWriteSeesTheNewValue)
{
    ObservedValue<bool> done(false);
    std::vector<bool> seen;
    const ObservationToken token = observe([&] {
        seen.push_back(done.get());
        if (!done.get()) {
            done.set(true);
        }
    });
    EXPECT_EQ(seen, (std::vector<bool>{ false, true }));
}

TEST(Observation, ChangeThroughAnotherObservationReachesTheFirstAfterItsRun)
{
    ObservedValue<int> source(0);
    ObservedValue<int> mirror(0);
    std::vector<int> mirrored;
    // The second body copies source into mirror; the first reads mirror and then writes source.
    const ObservationToken copier = observe([&] { mirror.set(source.get()); });
    const ObservationToken writer = observe([&] {
        mirrored.push_back(mirror.get());
        source.set(7);
    });
    EXPECT_EQ(mirrored, (std::vector<int>{ 0, 7 }));
}

TEST(Observation, BodyMayEndItsOwnObservation)
{
    ObservedValue<int> value;
    int runs = 0;
    ObservationToken token;
    token = observe([&] {
        ++runs;
        if (value.get() == 1) {
            token.release();
        }
    });
    value.set(1);
    value.set(2);
    EXPECT_EQ(runs, 2);
}

TEST(Observation, NestedObservationKeepsItsOwnDependencies)
{
    ObservedValue<int> outerValue;
    ObservedValue<int> innerValue;
    int outerRuns = 0;
    int innerRuns = 0;
    ObservationToken inner;
    const ObservationToken outer = observe([&] {
        ++outerRuns;
        outerValue.get();
        if (!inner.isActive()) {
            inner = observe([&] {
                ++innerRuns;
                innerValue.get();
            });
        }
    });
    innerValue.set(1);
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 2);
    outerValue.set(1);
    EXPECT_EQ(outerRuns, 2);
    EXPECT_EQ(innerRuns, 2);
}

TEST(Observation, ThrowingBodyIsReportedWhereItWasStartedAndStaysObserved)
{
    MessageCapture log;
    ObservedValue<int> value;
    int runs = 0;
    const unsigned line = __LINE__ + 1;
    const ObservationToken token = observe([&] {
        ++runs;
        if (value.get() == 1) {
            throw std::runtime_error("boom");
        }
    });
    value.set(1);
    value.set(2);
    EXPECT_EQ(runs, 3);
    const auto lines = log.inCategory("quorvane.runtime");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().text.startsWith(QStringLiteral("ObservationTests.cpp:%1, ").arg(line)))
        << lines.first().text.toStdString();
    EXPECT_TRUE(lines.first().text.endsWith(QStringLiteral(" -> boom")));
}

} // namespace
