#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class PasteboardMonitor;

// The copies other programs put on the clipboard that this program's recorders have not taken yet: announced and
// not yet examined by the 0.5 s tick, or being captured. The program writes the clipboard only once they are
// taken: a paste or a Copy right after the user's own copy would otherwise replace that copy before it was
// recorded (or collected by the paste stack), and it would be lost for good. The paste list counts an untaken copy
// as a read it waits for. Main thread only.
class UntakenCopies final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Follows the monitor until it is destroyed.
    void watch(PasteboardMonitor& monitor);

    // Whether a watched monitor has a copy not taken yet.
    bool any() const;
    // Asks the watched monitors that have one to examine it now rather than at their next tick.
    void takeNow();
    // Runs `work` once no copy is left untaken: at once, before returning, when none is; otherwise on the main
    // thread after the monitors took it (examined it now), in the order asked, and not at all once `context` is
    // gone.
    void whenTaken(const QObject* context, std::function<void()> work);

signals:
    // A monitor examined a change, ended a capture or stopped, and no copy is left untaken (also when none was).
    void taken();

private:
    void monitorTookCopy();

    struct Waiting {
        QPointer<const QObject> context;
        std::function<void()> work;
    };
    QList<QPointer<PasteboardMonitor>> m_monitors;
    QList<Waiting> m_waiting;
};

// `work` through copies->whenTaken(), or at once without them (a program without a database records nothing).
void whenCopiesTaken(UntakenCopies* copies, const QObject* context, std::function<void()> work);
