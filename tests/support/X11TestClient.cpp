// A small X client that the X11 tests start as "another program": it owns the clipboard with the
// targets it is given, and/or shows a window whose WM_CLASS class is the given name. It prints
// "ready <window id>" once it has done so and then runs until it is terminated.
//
// With --drag <uri> its window starts dragging that URI as text/uri-list when pressed with the mouse, as a
// file manager does; it prints "dragged <action>" when the drag ends (0: refused, 1: copied).
//
// With --hang it owns the clipboard and never answers a request for it, as a program that froze
// while serving its selection; it prints "requested <target>" for each request it leaves unanswered.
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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

// Its own connection and no Qt: Qt would answer (or refuse) every request by itself.
int ownClipboardAndHang()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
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
