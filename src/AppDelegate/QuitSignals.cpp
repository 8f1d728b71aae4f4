#include "AppDelegate/QuitSignals.h"

#include "Core/Logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The end the handler writes to; -1 while no QuitSignals lives.
volatile std::sig_atomic_t signalSocket = -1;

// Runs in whatever thread the signal interrupts: only calls that are safe there (write), and errno kept for the code
// it interrupted. A full socket drops the byte: a quit is already on its way.
void writeSignalNumber(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalSocket, &number, 1);
    errno = savedErrno;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , m_quit(std::move(quit))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_sockets.data()) != 0) {
        qCWarning(lcApp) << "Cannot answer SIGTERM, SIGINT and SIGHUP by quitting:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    signalSocket = m_sockets[0];

    struct sigaction action { };
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second signal of a kind meets the default action, which ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < handledSignals.size(); ++i) {
        ::sigaction(handledSignals[i], nullptr, &m_previous[i]);
        // A signal the program was started with ignored stays ignored: `nohup` asks that of SIGHUP.
        if (m_previous[i].sa_handler != SIG_IGN) {
            ::sigaction(handledSignals[i], &action, nullptr);
        }
    }
}

QuitSignals::~QuitSignals()
{
    if (m_sockets[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < handledSignals.size(); ++i) {
        ::sigaction(handledSignals[i], &m_previous[i], nullptr);
    }
    signalSocket = -1;
    delete m_notifier;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void QuitSignals::readSignals()
{
    unsigned char number = 0;
    bool received = false;
    while (::read(m_sockets[1], &number, 1) == 1) {
        qCInfo(lcApp, "Quitting on %s", signalName(number));
        received = true;
    }
    if (received && m_quit) {
        m_quit();
    }
}
