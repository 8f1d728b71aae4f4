// A small X client that the X11 tests start as "another program": it owns the clipboard with the
// targets it is given, and/or shows a window whose WM_CLASS class is the given name. It prints
// "ready <window id>" once it has done so and then runs until it is terminated.
//
// With --drag <uri> its window starts dragging that URI as text/uri-list when pressed with the mouse, as a
// file manager does; it prints "dragged <action>" when the drag ends (0: refused, 1: copied).
//
// With --hang it owns the clipboard and never answers a request for it, as a program that froze
// while serving its selection; it prints "requested <target>" for each request it leaves unanswered.
//
// With --incr <ending> <file> it owns the clipboard with text/plain "first", the file's bytes as image/png and
// text/html "<p>first</p>", in that order, and sends the image in pieces of 64 KiB (the INCR protocol). Once half
// of the image is sent, <ending> decides what happens, as another clipboard program reading at the same time may
// make it happen: "finish" sends the rest; "cut" ends the transfer at once with the empty piece that marks its
// end; "stall" sends nothing more; "hand-over" first gives the clipboard to a second window, as a clipboard
// manager taking it over does, which offers text/plain "taken over", the same image and text/html
// "<p>taken over</p>", and then sends the rest.
//
// Three more owners misbehave as real programs can; each prints "requested <target>" for every request it gets:
// --slow <ms> offers text/plain "answered at once", answered at once, and text/html "<p>answered late</p>", answered
// only after <ms> milliseconds, whole; --slow-first <ms> the same, with text/html listed before text/plain. --formats
// <n> offers text/plain "offered among many formats" and n formats of its own, application/x-format-<i>, each answered
// at once with its number. --drip offers text/plain in pieces of one byte, each 100 ms after the last was taken (the
// INCR protocol), announcing a megabyte: it keeps sending for hours, also after another program took the clipboard.
// --late-text <ms> offers text/plain "text answered late", answered after <ms> milliseconds, and text/html
// "<p>html answered <b>at once</b></p>", answered at once. --text-after <n> offers n formats of its own, which it
// refuses, and then text/plain "listed after many formats".
//
// A password manager's copy: text/plain "kept secret" beside the marker x-kde-passwordManagerHint ("secret"), each
// request printed as above. --secret late answers the marker only after 2.5 s; --secret refused refuses it; --secret
// <n> lists n formats of its own (each answered at once with its number) between the text and the marker.
//
// With --drag-marked <n> beside --drag, the drag offers n formats of its own after its URI and then the marker
// x-kde-passwordManagerHint: more than the 100 types Qt tells a drop's receiver of when n is large.
#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

std::string atomName(xcb_connection_t* connection, xcb_atom_t atom)
{
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    return reply ? std::string(xcb_get_atom_name_name(reply.get()), size_t(xcb_get_atom_name_name_length(reply.get())))
                 : std::string();
}

xcb_window_t createWindow(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    return window;
}

// A clipboard owner with its own connection and no Qt (Qt would answer, or refuse, every request by itself), so
// that it decides every answer itself. It owns CLIPBOARD with its window, prints "ready <window id>", then hands
// each request, and each piece of an incremental transfer its requestor took, to the kind of owner it is, until
// the connection closes.
class RawOwner {
public:
    explicit RawOwner(xcb_connection_t* connection)
        : m_connection(connection)
        , m_clipboard(internAtom(connection, "CLIPBOARD"))
        , m_targets(internAtom(connection, "TARGETS"))
        , m_incr(internAtom(connection, "INCR"))
        , m_text(internAtom(connection, "text/plain"))
        , m_html(internAtom(connection, "text/html"))
        , m_window(createWindow(connection))
    {
    }
    virtual ~RawOwner() = default;
    RawOwner(const RawOwner&) = delete;
    RawOwner& operator=(const RawOwner&) = delete;

    int run()
    {
        if (!own(m_window)) {
            return 3;
        }
        std::printf("ready %u\n", m_window);
        std::fflush(stdout);
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
            const int type = event->response_type & ~0x80;
            if (type == XCB_SELECTION_REQUEST) {
                answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->state == XCB_PROPERTY_DELETE) {
                    pieceTaken(notify->window, notify->atom);
                }
            }
            std::free(event);
            xcb_flush(m_connection);
        }
        return 0;
    }

protected:
    virtual void answer(const xcb_selection_request_event_t& request) = 0;
    // The requestor deleted the property it was sent a piece in.
    virtual void pieceTaken(xcb_window_t /*requestor*/, xcb_atom_t /*property*/) { }

    bool own(xcb_window_t window)
    {
        xcb_set_selection_owner(m_connection, window, m_clipboard, XCB_CURRENT_TIME);
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
        return owner && owner->owner == window;
    }

    void sayRequested(const xcb_selection_request_event_t& request)
    {
        std::printf("requested %s\n", atomName(m_connection, request.target).c_str());
        std::fflush(stdout);
    }

    // Where the answer goes: the property the requestor named, or (an old requestor naming none) the target.
    static xcb_atom_t answerProperty(const xcb_selection_request_event_t& request)
    {
        return request.property == XCB_NONE ? request.target : request.property;
    }

    void put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& bytes)
    {
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(bytes.size()), bytes.data());
    }

    void putTargets(const xcb_selection_request_event_t& request, const std::vector<xcb_atom_t>& targets)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, answerProperty(request),
            XCB_ATOM_ATOM, 32, uint32_t(targets.size()), targets.data());
    }

    // Starts an incremental transfer of `size` bytes: the requestor's property changes are watched from now on, so
    // that each piece it takes is told.
    void announceIncremental(const xcb_selection_request_event_t& request, uint32_t size)
    {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, request.requestor, answerProperty(request), m_incr, 32, 1, &size);
    }

    // Tells the requestor that its answer is in place; or, not `answered`, that it gets none.
    void notify(const xcb_selection_request_event_t& request, bool answered)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = answered ? answerProperty(request) : xcb_atom_t(XCB_NONE);
        xcb_send_event(
            m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    }

    xcb_connection_t* const m_connection;
    const xcb_atom_t m_clipboard;
    const xcb_atom_t m_targets;
    const xcb_atom_t m_incr;
    const xcb_atom_t m_text;
    const xcb_atom_t m_html;
    const xcb_window_t m_window;
};

// Runs an owner of that kind on a connection of its own; 2 when the display cannot be reached.
template <typename Owner, typename... Arguments> int runOwner(Arguments&&... arguments)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    int status = 2;
    if (!xcb_connection_has_error(connection)) {
        Owner owner(connection, std::forward<Arguments>(arguments)...);
        status = owner.run();
    }
    xcb_disconnect(connection);
    return status;
}

// The owner of --hang: it answers nothing.
class HangingOwner final : public RawOwner {
public:
    using RawOwner::RawOwner;

protected:
    void answer(const xcb_selection_request_event_t& request) override { sayRequested(request); }
};

// The owner of --incr.
class IncrementalOwner final : public RawOwner {
public:
    IncrementalOwner(xcb_connection_t* connection, std::string ending, std::string image)
        : RawOwner(connection)
        , m_ending(std::move(ending))
        , m_image(std::move(image))
        , m_png(internAtom(connection, "image/png"))
    {
    }

protected:
    void answer(const xcb_selection_request_event_t& request) override
    {
        const bool takenOver = request.owner != m_window;
        const xcb_atom_t property = answerProperty(request);
        bool answered = true;
        if (request.target == m_targets) {
            putTargets(request, { m_targets, m_text, m_png, m_html });
        } else if (request.target == m_text) {
            put(request.requestor, property, m_text, takenOver ? "taken over" : "first");
        } else if (request.target == m_html) {
            put(request.requestor, property, m_html, takenOver ? "<p>taken over</p>" : "<p>first</p>");
        } else if (request.target == m_png) {
            announceIncremental(request, uint32_t(m_image.size()));
            m_transfers.push_back({ request.requestor, property, 0, !takenOver });
        } else {
            answered = false;
        }
        notify(request, answered);
    }

    // The requestor took the last piece: the next one, or the empty one that ends the transfer.
    void pieceTaken(xcb_window_t requestor, xcb_atom_t property) override
    {
        for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it) {
            if (it->requestor != requestor || it->property != property || it->stalled) {
                continue;
            }
            if (it->interruptible && it->sent >= m_image.size() / 2) {
                it->interruptible = false;
                if (m_ending == "cut") {
                    put(requestor, property, m_png, {});
                    m_transfers.erase(it);
                    return;
                }
                if (m_ending == "stall") {
                    it->stalled = true;
                    return;
                }
                if (m_ending == "hand-over" && !own(createWindow(m_connection))) {
                    std::fprintf(stderr, "the clipboard could not be handed over\n");
                }
            }
            const size_t size = std::min(piece, m_image.size() - it->sent);
            put(requestor, property, m_png, m_image.substr(it->sent, size));
            it->sent += size;
            if (size == 0) {
                m_transfers.erase(it);
            }
            return;
        }
    }

private:
    static constexpr size_t piece = 64 * 1024;

    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        size_t sent = 0;
        bool interruptible; // sent by the first owner: the ending applies
        bool stalled = false;
    };

    std::string m_ending;
    std::string m_image;
    xcb_atom_t m_png;
    std::vector<Transfer> m_transfers;
};

int ownClipboardAndSendIncrementally(const char* ending, const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return file ? runOwner<IncrementalOwner>(ending, std::move(image)) : 2;
}

// The owners of --slow, --slow-first, --formats, --drip, --late-text, --text-after and --secret.
class MisbehavingOwner final : public RawOwner {
public:
    enum class Kind { Slow, SlowFirst, Formats, Drip, LateText, TextAfter, SecretLate, SecretRefused, SecretAfter };

    MisbehavingOwner(xcb_connection_t* connection, Kind kind, int amount)
        : RawOwner(connection)
        , m_kind(kind)
        , m_amount(amount)
        , m_marker(internAtom(connection, "x-kde-passwordManagerHint"))
    {
        if (m_kind == Kind::Formats || m_kind == Kind::TextAfter || m_kind == Kind::SecretAfter) {
            // Asked for all at once: one round trip for the lot.
            std::vector<xcb_intern_atom_cookie_t> cookies;
            for (int i = 0; i < m_amount; ++i) {
                const std::string name = "application/x-format-" + std::to_string(i);
                cookies.push_back(xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()));
            }
            for (const xcb_intern_atom_cookie_t cookie : cookies) {
                XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
                m_formats.push_back(reply ? reply->atom : XCB_NONE);
            }
        }
    }

protected:
    void answer(const xcb_selection_request_event_t& request) override
    {
        sayRequested(request);
        const xcb_atom_t property = answerProperty(request);
        const auto format = std::find(m_formats.begin(), m_formats.end(), request.target);
        bool answered = true;
        if (request.target == m_targets) {
            putTargets(request, offeredTargets());
        } else if (request.target == m_text && m_kind == Kind::Drip) {
            announceIncremental(request, 1024 * 1024);
        } else if (request.target == m_text) {
            if (m_kind == Kind::LateText) {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_amount));
            }
            put(request.requestor, property, m_text, text());
        } else if (request.target == m_html && (isSlow() || m_kind == Kind::LateText)) {
            if (isSlow()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_amount));
            }
            put(request.requestor, property, m_html,
                isSlow() ? "<p>answered late</p>" : "<p>html answered <b>at once</b></p>");
        } else if (request.target == m_marker && isSecret() && m_kind != Kind::SecretRefused) {
            if (m_kind == Kind::SecretLate) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            }
            put(request.requestor, property, m_marker, "secret");
        } else if (format != m_formats.end() && m_kind != Kind::TextAfter) {
            put(request.requestor, property, request.target, std::to_string(format - m_formats.begin()));
        } else {
            answered = false;
        }
        notify(request, answered);
    }

    // The requestor took the last piece: the next one, a while later.
    void pieceTaken(xcb_window_t requestor, xcb_atom_t property) override
    {
        if (m_kind != Kind::Drip) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        put(requestor, property, m_text, "d");
    }

private:
    bool isSlow() const { return m_kind == Kind::Slow || m_kind == Kind::SlowFirst; }
    bool isSecret() const
    {
        return m_kind == Kind::SecretLate || m_kind == Kind::SecretRefused || m_kind == Kind::SecretAfter;
    }

    std::vector<xcb_atom_t> offeredTargets() const
    {
        std::vector<xcb_atom_t> targets{ m_targets };
        if (m_kind == Kind::SlowFirst) {
            targets.push_back(m_html);
        }
        if (m_kind != Kind::TextAfter) {
            targets.push_back(m_text);
        }
        if (m_kind == Kind::Slow || m_kind == Kind::LateText) {
            targets.push_back(m_html);
        }
        targets.insert(targets.end(), m_formats.begin(), m_formats.end());
        if (m_kind == Kind::TextAfter) {
            targets.push_back(m_text);
        }
        if (isSecret()) {
            targets.push_back(m_marker);
        }
        return targets;
    }

    const char* text() const
    {
        switch (m_kind) {
        case Kind::Slow:
        case Kind::SlowFirst:
            return "answered at once";
        case Kind::LateText:
            return "text answered late";
        case Kind::TextAfter:
            return "listed after many formats";
        case Kind::SecretLate:
        case Kind::SecretRefused:
        case Kind::SecretAfter:
            return "kept secret";
        case Kind::Formats:
        case Kind::Drip:
            break;
        }
        return "offered among many formats";
    }

    Kind m_kind;
    int m_amount;
    xcb_atom_t m_marker;
    std::vector<xcb_atom_t> m_formats;
};

// A window that drags its URI away when pressed.
class DragSource final : public QWidget {
public:
    // `markedAfter`: the formats of its own the drag offers between the URI and the password manager's marker; none
    // and no marker when negative.
    DragSource(QUrl url, int markedAfter)
        : m_url(std::move(url))
        , m_markedAfter(markedAfter)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* dragged = new QMimeData;
        dragged->setUrls({ m_url });
        if (m_markedAfter >= 0) {
            for (int i = 0; i < m_markedAfter; ++i) {
                dragged->setData(QStringLiteral("application/x-format-%1").arg(i), QByteArray::number(i));
            }
            dragged->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(dragged);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("dragged %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QUrl m_url;
    int m_markedAfter;
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hang") == 0) {
            return runOwner<HangingOwner>();
        }
        if (std::strcmp(argv[i], "--incr") == 0 && i + 2 < argc) {
            return ownClipboardAndSendIncrementally(argv[i + 1], argv[i + 2]);
        }
        if (std::strcmp(argv[i], "--slow") == 0 && i + 1 < argc) {
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::Slow, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--slow-first") == 0 && i + 1 < argc) {
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::SlowFirst, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--formats") == 0 && i + 1 < argc) {
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::Formats, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--drip") == 0) {
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::Drip, 0);
        }
        if (std::strcmp(argv[i], "--late-text") == 0 && i + 1 < argc) {
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::LateText, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--text-after") == 0 && i + 1 < argc) {
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::TextAfter, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--secret") == 0 && i + 1 < argc) {
            const std::string how = argv[i + 1];
            if (how == "late" || how == "refused") {
                return runOwner<MisbehavingOwner>(
                    how == "late" ? MisbehavingOwner::Kind::SecretLate : MisbehavingOwner::Kind::SecretRefused, 0);
            }
            return runOwner<MisbehavingOwner>(MisbehavingOwner::Kind::SecretAfter, std::atoi(argv[i + 1]));
        }
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption classOption(
        QStringLiteral("class"), QStringLiteral("WM_CLASS class"), QStringLiteral("name"));
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("show a window"));
    const QCommandLineOption dragOption(
        QStringLiteral("drag"), QStringLiteral("show a window that drags the URI when pressed"), QStringLiteral("uri"));
    const QCommandLineOption dragMarkedOption(QStringLiteral("drag-marked"),
        QStringLiteral("formats of its own the drag offers before a password manager's marker"), QStringLiteral("n"));
    const QCommandLineOption offerOption(
        QStringLiteral("offer"), QStringLiteral("clipboard target=file"), QStringLiteral("target=file"));
    parser.addOptions({ classOption, windowOption, offerOption, dragOption, dragMarkedOption });
    parser.process(app);

    if (parser.isSet(classOption)) {
        QCoreApplication::setApplicationName(parser.value(classOption));
    }
    const QStringList offers = parser.values(offerOption);
    if (!offers.isEmpty()) {
        auto* mimeData = new QMimeData;
        for (const QString& offer : offers) {
            const qsizetype split = offer.indexOf(QLatin1Char('='));
            QFile file(offer.mid(split + 1));
            if (split < 0 || !file.open(QIODevice::ReadOnly)) {
                return 2;
            }
            mimeData->setData(offer.left(split), file.readAll());
        }
        QGuiApplication::clipboard()->setMimeData(mimeData, QClipboard::Clipboard);
    }
    DragSource window(
        QUrl(parser.value(dragOption)), parser.isSet(dragMarkedOption) ? parser.value(dragMarkedOption).toInt() : -1);
    const bool showsWindow = parser.isSet(windowOption) || parser.isSet(dragOption);
    if (showsWindow) {
        window.setWindowTitle(QCoreApplication::applicationName());
        window.resize(240, 120);
        window.show();
        // The window manager cannot activate a window before it is mapped.
        QDeadlineTimer deadline(10000);
        while (!window.windowHandle()->isExposed() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    std::printf("ready %llu\n", showsWindow ? static_cast<unsigned long long>(window.winId()) : 0ULL);
    std::fflush(stdout);
    return app.exec();
}
