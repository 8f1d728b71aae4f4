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

// Its own connection and no Qt: Qt would answer (or refuse) every request by itself.
int ownClipboardAndHang()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        return 2;
    }
    const xcb_window_t window = createWindow(connection);
    const xcb_atom_t clipboard = internAtom(connection, "CLIPBOARD");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr));
    if (!owner || owner->owner != window) {
        return 3;
    }
    std::printf("ready %u\n", window);
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & ~0x80) == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            std::printf("requested %s\n", atomName(connection, request->target).c_str());
            std::fflush(stdout);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}

// The clipboard owner of --incr, with its own connection and no Qt, so that it decides every answer itself.
class IncrementalOwner {
public:
    IncrementalOwner(xcb_connection_t* connection, std::string ending, std::string image)
        : m_connection(connection)
        , m_ending(std::move(ending))
        , m_image(std::move(image))
        , m_clipboard(internAtom(connection, "CLIPBOARD"))
        , m_targets(internAtom(connection, "TARGETS"))
        , m_incr(internAtom(connection, "INCR"))
        , m_text(internAtom(connection, "text/plain"))
        , m_png(internAtom(connection, "image/png"))
        , m_html(internAtom(connection, "text/html"))
        , m_first(createWindow(connection))
    {
    }

    int run()
    {
        if (!own(m_first)) {
            return 3;
        }
        std::printf("ready %u\n", m_first);
        std::fflush(stdout);
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
            const int type = event->response_type & ~0x80;
            if (type == XCB_SELECTION_REQUEST) {
                answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->state == XCB_PROPERTY_DELETE) {
                    sendNextPiece(notify->window, notify->atom);
                }
            }
            std::free(event);
            xcb_flush(m_connection);
        }
        return 0;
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

    bool own(xcb_window_t window)
    {
        xcb_set_selection_owner(m_connection, window, m_clipboard, XCB_CURRENT_TIME);
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
        return owner && owner->owner == window;
    }

    void put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& bytes)
    {
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(bytes.size()), bytes.data());
    }

    void answer(const xcb_selection_request_event_t& request)
    {
        const bool takenOver = request.owner != m_first;
        const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        bool answered = true;
        if (request.target == m_targets) {
            const xcb_atom_t targets[] = { m_targets, m_text, m_png, m_html };
            xcb_change_property(
                m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 4, targets);
        } else if (request.target == m_text) {
            put(request.requestor, property, m_text, takenOver ? "taken over" : "first");
        } else if (request.target == m_html) {
            put(request.requestor, property, m_html, takenOver ? "<p>taken over</p>" : "<p>first</p>");
        } else if (request.target == m_png) {
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
            const uint32_t size = uint32_t(m_image.size());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, m_incr, 32, 1, &size);
            m_transfers.push_back({ request.requestor, property, 0, !takenOver });
        } else {
            answered = false;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = answered ? property : xcb_atom_t(XCB_NONE);
        xcb_send_event(
            m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    }

    // The requestor took the last piece: the next one, or the empty one that ends the transfer.
    void sendNextPiece(xcb_window_t requestor, xcb_atom_t property)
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

    xcb_connection_t* m_connection;
    std::string m_ending;
    std::string m_image;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_targets;
    xcb_atom_t m_incr;
    xcb_atom_t m_text;
    xcb_atom_t m_png;
    xcb_atom_t m_html;
    xcb_window_t m_first;
    std::vector<Transfer> m_transfers;
};

int ownClipboardAndSendIncrementally(const char* ending, const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!file || xcb_connection_has_error(connection)) {
        return 2;
    }
    const int status = IncrementalOwner(connection, ending, std::move(image)).run();
    xcb_disconnect(connection);
    return status;
}

// The owners of --slow, --formats and --drip, with their own connection and no Qt.
class MisbehavingOwner {
public:
    enum class Kind { Slow, SlowFirst, Formats, Drip };

    MisbehavingOwner(xcb_connection_t* connection, Kind kind, int amount)
        : m_connection(connection)
        , m_kind(kind)
        , m_amount(amount)
        , m_clipboard(internAtom(connection, "CLIPBOARD"))
        , m_targets(internAtom(connection, "TARGETS"))
        , m_incr(internAtom(connection, "INCR"))
        , m_text(internAtom(connection, "text/plain"))
        , m_html(internAtom(connection, "text/html"))
        , m_window(createWindow(connection))
    {
        if (m_kind == Kind::Formats) {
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

    int run()
    {
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
        if (!owner || owner->owner != m_window) {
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
                    drip(notify->window, notify->atom);
                }
            }
            std::free(event);
            xcb_flush(m_connection);
        }
        return 0;
    }

private:
    void put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& bytes)
    {
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(bytes.size()), bytes.data());
    }

    void answer(const xcb_selection_request_event_t& request)
    {
        std::printf("requested %s\n", atomName(m_connection, request.target).c_str());
        std::fflush(stdout);
        const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        bool answered = true;
        if (request.target == m_targets) {
            std::vector<xcb_atom_t> targets{ m_targets, m_text };
            if (m_kind == Kind::Slow) {
                targets.push_back(m_html);
            } else if (m_kind == Kind::SlowFirst) {
                targets.insert(targets.begin() + 1, m_html);
            }
            targets.insert(targets.end(), m_formats.begin(), m_formats.end());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                uint32_t(targets.size()), targets.data());
        } else if (request.target == m_text && m_kind == Kind::Drip) {
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
            const uint32_t announced = 1024 * 1024;
            xcb_change_property(
                m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, m_incr, 32, 1, &announced);
        } else if (request.target == m_text) {
            put(request.requestor, property, m_text, isSlow() ? "answered at once" : "offered among many formats");
        } else if (request.target == m_html && isSlow()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_amount));
            put(request.requestor, property, m_html, "<p>answered late</p>");
        } else if (const auto format = std::find(m_formats.begin(), m_formats.end(), request.target);
                   format != m_formats.end()) {
            put(request.requestor, property, request.target, std::to_string(format - m_formats.begin()));
        } else {
            answered = false;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = answered ? property : xcb_atom_t(XCB_NONE);
        xcb_send_event(
            m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    }

    bool isSlow() const { return m_kind == Kind::Slow || m_kind == Kind::SlowFirst; }

    // The requestor took the last piece: the next one, a while later.
    void drip(xcb_window_t requestor, xcb_atom_t property)
    {
        if (m_kind != Kind::Drip) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        put(requestor, property, m_text, "d");
    }

    xcb_connection_t* m_connection;
    Kind m_kind;
    int m_amount;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_targets;
    xcb_atom_t m_incr;
    xcb_atom_t m_text;
    xcb_atom_t m_html;
    xcb_window_t m_window;
    std::vector<xcb_atom_t> m_formats;
};

int ownClipboardAndMisbehave(MisbehavingOwner::Kind kind, int amount)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        return 2;
    }
    const int status = MisbehavingOwner(connection, kind, amount).run();
    xcb_disconnect(connection);
    return status;
}

// A window that drags its URI away when pressed.
class DragSource final : public QWidget {
public:
    explicit DragSource(QUrl url)
        : m_url(std::move(url))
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
        auto* drag = new QDrag(this);
        drag->setMimeData(dragged);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("dragged %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QUrl m_url;
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hang") == 0) {
            return ownClipboardAndHang();
        }
        if (std::strcmp(argv[i], "--incr") == 0 && i + 2 < argc) {
            return ownClipboardAndSendIncrementally(argv[i + 1], argv[i + 2]);
        }
        if (std::strcmp(argv[i], "--slow") == 0 && i + 1 < argc) {
            return ownClipboardAndMisbehave(MisbehavingOwner::Kind::Slow, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--slow-first") == 0 && i + 1 < argc) {
            return ownClipboardAndMisbehave(MisbehavingOwner::Kind::SlowFirst, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--formats") == 0 && i + 1 < argc) {
            return ownClipboardAndMisbehave(MisbehavingOwner::Kind::Formats, std::atoi(argv[i + 1]));
        }
        if (std::strcmp(argv[i], "--drip") == 0) {
            return ownClipboardAndMisbehave(MisbehavingOwner::Kind::Drip, 0);
        }
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption classOption(
        QStringLiteral("class"), QStringLiteral("WM_CLASS class"), QStringLiteral("name"));
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("show a window"));
    const QCommandLineOption dragOption(
        QStringLiteral("drag"), QStringLiteral("show a window that drags the URI when pressed"), QStringLiteral("uri"));
    const QCommandLineOption offerOption(
        QStringLiteral("offer"), QStringLiteral("clipboard target=file"), QStringLiteral("target=file"));
    parser.addOptions({ classOption, windowOption, offerOption, dragOption });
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
    DragSource window(QUrl(parser.value(dragOption)));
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
