#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

// SIGTERM (`kill`, a desktop session's logout), SIGINT (Ctrl+C in the terminal that started the program) and SIGHUP
// (that terminal closed) end the program as its own Quit does, so that what quitting saves, the main window's place
// among it, is saved. The signal handler only writes the signal's number into a socket; the event loop reads it and
// calls `quit`. A second signal of the same kind, while quitting has not ended the process, ends it at once, as the
// signal would without this; one the program was started with ignored (`nohup`) stays ignored. One at a time; made,
// and answering, on the main thread.
class QuitSignals final : public QObject {
public:
    explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    static constexpr std::array<int, 3> handledSignals = { SIGTERM, SIGINT, SIGHUP };

private:
    void readSignals();

    std::function<void()> m_quit;
    std::array<int, 2> m_sockets = { -1, -1 };
    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, handledSignals.size()> m_previous{};
};
