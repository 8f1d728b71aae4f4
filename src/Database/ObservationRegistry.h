#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class ObservationState;

// The live observations of one database. Thread-safe.
class ObservationRegistry final {
public:
    void add(std::shared_ptr<ObservationState> state);
    void remove(const ObservationState* state);

    // Tells every observation about a commit and returns those that must fetch now.
    QList<std::shared_ptr<ObservationState>> statesToFetch(const QSet<QString>& changedTables);

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<ObservationState>> m_states;
};
