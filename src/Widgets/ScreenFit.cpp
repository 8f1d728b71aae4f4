#include "Widgets/ScreenFit.h"

#include "Platform/Workspace/FrameExtents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Room for the frame of a window whose frame is not known yet: the window manager tells it only once it has
// framed the window, and not always then (a title bar of 40 pixels is as tall as the common desktops draw).
constexpr QMargins commonDecoration(8, 40, 8, 8);
// What the window manager drew around a window last, for other windows framed alike.
QMargins lastDecoration = commonDecoration;

// The frame the window manager drew around the window; none before it framed it. The window's platform window knows
// it as soon as the window manager tells it, the widget's frame geometry only from its next move or resize.
QMargins ownMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Whether the window manager draws a title bar and borders around the window.
bool isDecorated(const QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return false;
    }
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// Whether the window's own area, without any frame, lies inside the available area of its screen.
bool ownAreaFits(const QWidget& window)
{
    const QRect own = window.geometry();
    const QScreen* screen = ScreenFit::screenHolding(own);
    return !screen || screen->availableGeometry().contains(own);
}

// Fits the window each time it is shown and once more when the window manager has framed it.
class OnScreenKeeper final : public QObject {
public:
    explicit OnScreenKeeper(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            // The frame of a window mapped for the first time comes later, with a move or alone. A window shown
            // again gets the frame it had (Qt forgets it while the window is hidden); meanwhile the moves that
            // map it may pass through the window manager's first place for it, which are not where it goes.
            m_framedBefore = m_framedBefore || !ownMargins(m_window).isNull();
            m_awaitingFrame = isDecorated(m_window) && !m_framedBefore;
            if (m_awaitingFrame) {
                watchFrame();
            }
            // Until then its size is only guessed, and a window moved while it is being mapped may be put
            // elsewhere by the window manager (openbox takes the move or places the window itself): one whose
            // own area lies on the screen waits for its frame. Only one that could not fit whatever its frame
            // is fitted at once.
            if (!m_awaitingFrame || !ownAreaFits(m_window)) {
                ScreenFit::fitOnScreen(m_window);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            framed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window whose own area stays where it asked to be is framed without a move: the window manager's
    // publication of the frame says it.
    void watchFrame()
    {
        QWindow* handle = m_window.windowHandle();
        if (!handle || handle == m_watched) {
            return;
        }
        m_watched = handle;
        FrameExtents::watch(*handle, [this] {
            // The extents may come before the move that placed the window: what Qt knows of its place is then
            // older than the frame, which is asked of the X server.
            if (!m_awaitingFrame || ownMargins(m_window).isNull() || !m_watched) {
                return;
            }
            if (const std::optional<QRect> frame = FrameExtents::currentFrame(*m_watched)) {
                m_awaitingFrame = false;
                m_framedBefore = true;
                ScreenFit::fitFrame(m_window, *frame);
            }
        });
    }

    void framed()
    {
        if (m_awaitingFrame && !ownMargins(m_window).isNull()) {
            m_awaitingFrame = false;
            m_framedBefore = true;
            ScreenFit::fitOnScreen(m_window);
        }
    }

    QWidget& m_window;
    QPointer<QWindow> m_watched;
    bool m_awaitingFrame = false;
    bool m_framedBefore = false;
};

} // namespace

namespace ScreenFit {

QRect fitted(const QRect& frame, const QRect& available)
{
    if (available.isEmpty()) {
        return frame;
    }
    const QSize size = frame.size().boundedTo(available.size());
    const int left = std::clamp(frame.left(), available.left(), available.right() + 1 - size.width());
    const int top = std::clamp(frame.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

QScreen* screenHolding(const QRect& frame)
{
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

QMargins frameMargins(const QWidget& window)
{
    if (!isDecorated(window)) {
        return {};
    }
    const QMargins own = ownMargins(window);
    if (!own.isNull()) {
        lastDecoration = own;
        return own;
    }
    return lastDecoration;
}

void fitOnScreen(QWidget& window)
{
    if (window.isMaximized() || window.isFullScreen()) {
        return;
    }
    const QMargins margins = frameMargins(window);
    // Framed, the frame lies around the window's own area. Before, the window's position is taken for its frame's.
    const QRect frame = ownMargins(window).isNull() ? QRect(window.pos(), window.size().grownBy(margins))
                                                    : window.geometry().marginsAdded(margins);
    fitFrame(window, frame);
}

void fitFrame(QWidget& window, const QRect& frame)
{
    const QMargins margins = frameMargins(window);
    const QScreen* screen = screenHolding(frame);
    if (!screen) {
        return;
    }
    QRect target = fitted(frame, screen->availableGeometry());
    target.setSize(target.size().expandedTo(window.minimumSize().grownBy(margins)));
    const bool resized = target.size() != frame.size();
    if (resized) {
        window.resize(target.size().shrunkBy(margins));
    }
    // Resizing places the window by its inside again (on X11 the window manager then puts its frame around that
    // point, above and left of it): a window given a place gets it again, as its frame's.
    if (target.topLeft() != frame.topLeft() || (resized && window.testAttribute(Qt::WA_Moved))) {
        window.move(target.topLeft());
        if (QWindow* handle = window.windowHandle()) {
            handle->setFramePosition(target.topLeft());
        }
    }
}

void keepOnScreen(QWidget& window)
{
    new OnScreenKeeper(window);
}

} // namespace ScreenFit
