#include "SharedValues/ObservationLoop.h"

#include "Core/ErrorReporting.h"
#include "Core/MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

// One running observe(). Lives as long as its token or a run in progress holds it.
class Observation : public std::enable_shared_from_this<Observation> {
public:
    Observation(std::function<void()> work, const std::source_location& startedAt)
        : body(std::move(work))
        , where(startedAt)
    {
    }

    std::function<void()> body;
    std::source_location where;
    std::vector<std::weak_ptr<ObservationSubject>> dependencies;
    quint64 generation = 0; // raised at the start of every run
    bool running = false;
    bool rerunRequested = false;
    bool stopped = false;
};

// The observers of one observable thing, with the run in which each of them read it.
class ObservationSubject {
public:
    struct Reader {
        std::weak_ptr<Observation> observation;
        quint64 generation;
    };
    std::vector<Reader> readers;
};

namespace {

thread_local Observation* currentObservation = nullptr;

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

bool sameSubject(const std::weak_ptr<ObservationSubject>& a, const std::weak_ptr<ObservationSubject>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

void forgetDependencies(Observation& observation)
{
    for (const auto& weakSubject : observation.dependencies) {
        if (const auto subject = weakSubject.lock()) {
            std::erase_if(subject->readers, [&observation](const ObservationSubject::Reader& reader) {
                const auto reading = reader.observation.lock();
                return !reading || reading.get() == &observation;
            });
        }
    }
    observation.dependencies.clear();
}

void finishStopping(Observation& observation)
{
    forgetDependencies(observation);
    observation.body = nullptr;
}

void runOnce(Observation& observation)
{
    forgetDependencies(observation);
    ++observation.generation;
    observation.rerunRequested = false;
    observation.running = true;
    Observation* const outer = std::exchange(currentObservation, &observation);
    withErrorReporting(observation.body, observation.where);
    currentObservation = outer;
    observation.running = false;
}

void run(const std::shared_ptr<Observation>& observation)
{
    if (observation->stopped) {
        return;
    }
    if (observation->running) {
        observation->rerunRequested = true;
        return;
    }
    runOnce(*observation);
    if (observation->rerunRequested && !observation->stopped) {
        runOnce(*observation);
    }
    if (observation->stopped) {
        finishStopping(*observation);
    }
}

} // namespace

ObservationToken observe(std::function<void()> body, std::source_location where)
{
    return ObservationLoop::observe(std::move(body), where);
}

ObservationToken ObservationLoop::observe(std::function<void()> body, const std::source_location& where)
{
    Q_ASSERT(isMainThread());
    auto observation = std::make_shared<Observation>(std::move(body), where);
    run(observation);
    return ObservationToken(observation);
}

std::shared_ptr<ObservationSubject> ObservationLoop::makeSubject()
{
    return std::make_shared<ObservationSubject>();
}

void ObservationLoop::recordAccess(const std::shared_ptr<ObservationSubject>& subject)
{
    Observation* const observation = currentObservation;
    if (observation == nullptr || observation->stopped) {
        return;
    }
    const std::weak_ptr<ObservationSubject> weakSubject = subject;
    const bool known = std::any_of(observation->dependencies.begin(), observation->dependencies.end(),
        [&weakSubject](const auto& dependency) { return sameSubject(dependency, weakSubject); });
    if (known) {
        return;
    }
    observation->dependencies.push_back(weakSubject);
    subject->readers.push_back({ observation->weak_from_this(), observation->generation });
}

void ObservationLoop::notifyChange(const std::shared_ptr<ObservationSubject>& subject)
{
    if (!isMainThread()) {
        asyncOnMain(QCoreApplication::instance(), [weakSubject = std::weak_ptr<ObservationSubject>(subject)] {
            if (const auto alive = weakSubject.lock()) {
                notifyChange(alive);
            }
        });
        return;
    }
    // A reader that has run again since it read this value has seen the change already.
    const std::vector<ObservationSubject::Reader> readers = subject->readers;
    for (const auto& reader : readers) {
        const auto observation = reader.observation.lock();
        if (observation && observation->generation == reader.generation) {
            run(observation);
        }
    }
}

void ObservationLoop::stop(const std::shared_ptr<Observation>& observation)
{
    observation->stopped = true;
    if (!observation->running) {
        finishStopping(*observation);
    }
}
