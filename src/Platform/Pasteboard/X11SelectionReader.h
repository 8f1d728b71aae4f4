#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

struct xcb_connection_t;

// Reads the CLIPBOARD selection of another X client synchronously, target by target, with the bytes and
// target names exactly as the owner offers them (Qt's QMimeData renames text/x-moz-url, folds UTF8_STRING
// into text/plain and rewrites some payloads). Uses a private X connection and window, because Qt's own
// connection is drained by Qt's event thread and cannot be waited on.
//
// Never ask it about a selection this process owns: the answer would have to come from the thread that
// is waiting for it, so every request would run into the time-out.
class X11SelectionReader final {
public:
    // Connects to the display (empty: $DISPLAY). isConnected() tells whether that worked. `timeout` bounds
    // each wait for the owner: for its answer, and for each chunk of an incremental transfer.
    explicit X11SelectionReader(
        const QByteArray& displayName = {}, std::chrono::milliseconds timeout = std::chrono::seconds(2));
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    bool isConnected() const;

    // The window that owns CLIPBOARD now; 0 when there is none or the connection is lost.
    quint32 owner();

    // The process of the X client that made the window (X-Resource extension); none when the window is
    // gone, the client runs on another machine or the server lacks the extension.
    std::optional<qint64> clientProcessID(quint32 window);

    // Starts a new reading of the selection: the targets the owner offers, in its order. Empty when there
    // is no owner, it refused, or it did not answer in time.
    QStringList targets();

    // The bytes of one target; none when the owner refused it, went away, did not answer in time or cut an
    // incremental transfer short. Once an owner has not answered, further reads return none at once until the
    // next targets().
    std::optional<QByteArray> read(const QString& target);

    // Whether what was read since targets() came whole from the one owner that answered it: no answer was
    // missing (a refused target is no loss: the owner has nothing for it) or cut short, and the selection has
    // had no other owner since, so that no target was answered by a program that took the clipboard over part
    // way. Asks the display once.
    bool readingIsWhole();

private:
    bool connect(const QByteArray& displayName);
    quint32 atom(const QString& name);
    QStringList atomNames(const QList<quint32>& atoms);
    quint32 serverTime();
    void giveUpOnOwner();
    std::optional<QByteArray> convert(quint32 target);
    std::optional<quint32> takeProperty(QByteArray& bytes);
    std::optional<QByteArray> readIncrementally(quint32 announcedSize);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_window = 0;
    quint32 m_clipboardAtom = 0;
    quint32 m_targetsAtom = 0;
    quint32 m_incrAtom = 0;
    quint32 m_propertyAtom = 0;
    quint32 m_timestampAtom = 0;
    quint32 m_requestTime = 0;
    int m_propertyIndex = 0;
    std::chrono::milliseconds m_timeout;
    bool m_ownerStalled = false;
    // The owner the reading started with, and whether a transfer of it ended before all it announced.
    quint32 m_readingOwner = 0;
    bool m_transferCut = false;
    QHash<QString, quint32> m_atoms;
    QHash<quint32, QString> m_names;
};
