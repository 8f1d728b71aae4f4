#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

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
    // each wait for the owner: for its answer, and for each chunk of an incremental transfer. `readingTimeout`
    // bounds a whole reading, from targets() on: an owner that sends its data in tiny pieces, each in time, would
    // otherwise hold the reader as long as it likes.
    explicit X11SelectionReader(const QByteArray& displayName = {},
        std::chrono::milliseconds timeout = std::chrono::seconds(2),
        std::chrono::milliseconds readingTimeout = std::chrono::seconds(30));
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    bool isConnected() const;

    // The window that owns CLIPBOARD now; 0 when there is none or the connection is lost.
    quint32 owner();

    // The process of the X client that made the window (X-Resource extension); none when the window is
    // gone, the client runs on another machine or the server lacks the extension.
    std::optional<qint64> clientProcessID(quint32 window);

    // The most targets a reading takes from the owner's list, in its order; the rest are not looked at. Real
    // programs offer a few dozen at most.
    static constexpr qsizetype maximumTargets = 1000;

    // Starts a new reading of the selection: the targets the owner offers, in its order (the first
    // maximumTargets of them; a longer list is told in the log). Empty when there is no owner, it refused, or it did
    // not answer in time.
    QStringList targets();

    // Whether the owner's whole list of targets, as targets() last received it (past maximumTargets too), names one of
    // `names` exactly. Nothing is asked of the owner, and the list is not named target by target: its targets are
    // compared with the atoms of `names`, which a name no program ever used has none of.
    bool offersAnyOf(const QStringList& names);

    // The most types read from the list a drag's source keeps on the display.
    static constexpr qsizetype maximumDragTypes = 1024 * 1024;

    // Whether the drag under way (the XDND drag whose source owns XdndSelection) offers one of `names` exactly, by
    // the whole list of types its source keeps on its window (XdndTypeList); nothing of the drag is read. False
    // when no drag is under way or its source keeps no list (a drag of three types or fewer names them in its
    // messages, which Qt tells whole); true for a list longer than maximumDragTypes, which cannot be told whole.
    bool dragOffersAnyOf(const QStringList& names);

    // The bytes of one target; none when the owner refused it, went away, did not answer in time or cut an
    // incremental transfer short, and once the selection has had a new owner since targets(). A target not answered
    // in time costs only itself: the next read asks again. Once a transfer was cut, or the reading's time is over,
    // further reads return none at once until the next targets().
    std::optional<QByteArray> read(const QString& target);

    // Whether what was read since targets() came from the one owner that answered it, and each transfer whole:
    // none was cut short or stopped part way, and the selection has had no new owner since, so that no target was
    // answered by a program that took the clipboard over part way. A target the owner refused or did not answer
    // in time is no loss: what did arrive is whole without it. Asks the display once.
    bool readingIsWhole();

private:
    bool connect(const QByteArray& displayName);
    quint32 atom(const QString& name);
    // The atoms of those of `names` that exist on the display, one round trip for all that are not known yet.
    QList<quint32> existingAtoms(const QStringList& names);
    QStringList atomNames(const QList<quint32>& atoms);
    quint32 serverTime();
    void watchOwnerChanges();
    void forgetEarlierOwnerChanges();
    bool isOwnerChange(const xcb_generic_event_t* event) const;
    struct FreeDeleter {
        void operator()(void* pointer) const;
    };
    using Event = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;
    // The first event that `wanted` accepts within `timeout` and the reading's time, dropping the others; null on
    // time-out, a lost connection, or once the selection has a new owner (ownerChanged() then tells).
    Event waitForEvent(
        std::chrono::milliseconds timeout, const std::function<bool(const xcb_generic_event_t*)>& wanted);
    void giveUpOnOwner();
    void abandonTransferProperty();
    // The bytes of one target; `type`, when given, receives the type the owner gave them (INCR for a transfer in
    // pieces).
    std::optional<QByteArray> convert(quint32 target, quint32* type = nullptr);
    std::optional<quint32> takeProperty(QByteArray& bytes);
    std::optional<QByteArray> readIncrementally(quint32 announcedSize);

    // The transfer properties taken in turn, one more after each abandoned transfer (a few dozen atoms on the display).
    static constexpr int transferProperties = 64;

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
    std::chrono::milliseconds m_readingTimeout;
    QDeadlineTimer m_readingDeadline{ QDeadlineTimer::Forever };
    // The first event number of the XFixes extension, through which the display tells of every new owner of the
    // selection; 0 without it.
    quint8 m_xfixesFirstEvent = 0;
    bool m_ownerStalled = false;
    // The owner the reading started with, whether a transfer of it ended before all it announced or stopped part
    // way, and whether the selection has had a new owner since.
    quint32 m_readingOwner = 0;
    bool m_transferCut = false;
    bool m_ownerChanged = false;
    // The owner's list of targets as targets() last received it, whole: 32-bit atoms.
    QByteArray m_offered;
    QHash<QString, quint32> m_atoms;
    QHash<quint32, QString> m_names;
};
