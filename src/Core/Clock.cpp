#include "Core/Clock.h"

#include <atomic>

namespace {

class SystemClock final : public Clock {
public:
    QDateTime currentTime() const override { return QDateTime::currentDateTimeUtc(); }
};

const SystemClock systemClock;
std::atomic<const Clock*> installedClock{ &systemClock };

} // namespace

QDateTime Clock::now()
{
    return installedClock.load(std::memory_order_acquire)->currentTime();
}

void Clock::install(const Clock* clock)
{
    installedClock.store(clock != nullptr ? clock : &systemClock, std::memory_order_release);
}
