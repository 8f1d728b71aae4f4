// Windows fit the screen under a real window manager, which tells a window its frame (title bar and borders)
// only once it has framed it: what the screen shows is checked from outside, in the display's own pixels.
#include "Widgets/ScreenFit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtMath>

#include <optional>

using namespace std::chrono_literals;

namespace {

// A number xwininfo or xprop printed after `label`.
std::optional<int> numberAfter(const QString& output, const QString& label)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s*(-?\\d+)")).match(output);
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

// The window's frame on the display, once the window manager has framed it: its area and the margins it
// published (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<QRect> frameOnDisplay(const QWidget& window)
{
    const QString id = QString::number(window.winId());
    QByteArray extents;
    QByteArray info;
    if (!TestSupport::runProgram(
            QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS") }, &extents)
        || !TestSupport::runProgram(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id }, &info)) {
        return std::nullopt;
    }
    const QRegularExpressionMatch margins
        = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(QString::fromUtf8(extents));
    const QString text = QString::fromUtf8(info);
    const auto x = numberAfter(text, QStringLiteral("Absolute upper-left X:"));
    const auto y = numberAfter(text, QStringLiteral("Absolute upper-left Y:"));
    const auto width = numberAfter(text, QStringLiteral("Width:"));
    const auto height = numberAfter(text, QStringLiteral("Height:"));
    if (!margins.hasMatch() || !x || !y || !width || !height) {
        return std::nullopt;
    }
    return QRect(*x, *y, *width, *height)
        .marginsAdded(QMargins(margins.captured(1).toInt(), margins.captured(3).toInt(), margins.captured(2).toInt(),
            margins.captured(4).toInt()));
}

// The window manager has started managing windows once it frames one. A window mapped while it was still starting
// may be left unmapped: it is shown again.
bool windowManagerFrames()
{
    QWidget first;
    first.resize(100, 50);
    for (int attempt = 0; attempt < 10; ++attempt) {
        first.hide();
        first.show();
        if (TestSupport::waitUntil([&] { return frameOnDisplay(first).has_value(); }, 3s)) {
            return true;
        }
    }
    return false;
}

// The display's whole area in its own pixels.
QRect displayArea()
{
    const QScreen& screen = *QGuiApplication::primaryScreen();
    return QRect(QPoint(0, 0), screen.geometry().size() * screen.devicePixelRatio());
}

// The window's frame once the window manager has framed it and the frame lies wholly on the display; where it was
// last seen, with a failure, when it never does.
QRect frameOnceOnDisplay(const QWidget& window)
{
    const QRect display = displayArea();
    std::optional<QRect> frame;
    if (!TestSupport::waitUntil([&] { return (frame = frameOnDisplay(window)).has_value(); }, 10s)) {
        ADD_FAILURE() << "never framed";
        return QRect();
    }
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return (frame = frameOnDisplay(window)) && display.contains(*frame); }, 5s))
        << testing::PrintToString(frame.value_or(QRect())) << " on " << testing::PrintToString(display);
    return frame.value_or(QRect());
}

} // namespace

TEST(ScreenFitX11, AWindowAsLargeAsTheScreenFitsWithItsFrameOnItsFirstOpeningAtEveryScale)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(windowManagerFrames()) << "no window manager";
    for (const bool placed : { false, true }) {
        SCOPED_TRACE(placed ? "placed by the program" : "placed by the window manager");
        QWidget window;
        window.setWindowTitle(QStringLiteral("QuorvaneFit"));
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("content"), &window));
        window.resize(available.size());
        if (placed) {
            window.move(available.topLeft());
        }
        ScreenFit::keepOnScreen(window);
        window.show();
        frameOnceOnDisplay(window);
    }
}

// A window opened against an edge of the screen lies on it, but the title bar or border the window manager then
// draws around it crosses that edge by a few pixels: the window moves on once it is framed, and no further than its
// frame needs.
TEST(ScreenFitX11, AWindowWhoseFrameCrossesAnEdgeMovesOnOnceFramedAtEveryScale)
{
    const QRect display = displayArea();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    ASSERT_TRUE(windowManagerFrames()) << "no window manager";
    const QSize size(300, 200);
    const QPoint middle = available.center() - QPoint(size.width() / 2, size.height() / 2);
    // How far the frame's edge on that side lies inside the display's.
    using Gap = int (*)(const QRect& frame, const QRect& display);
    const struct {
        const char* edge;
        QPoint place;
        Gap gap;
    } cases[] = {
        { "right", QPoint(available.right() + 1 - size.width(), middle.y()),
            [](const QRect& frame, const QRect& area) { return area.right() - frame.right(); } },
        { "bottom", QPoint(middle.x(), available.bottom() + 1 - size.height()),
            [](const QRect& frame, const QRect& area) { return area.bottom() - frame.bottom(); } },
        { "left", QPoint(available.left(), middle.y()),
            [](const QRect& frame, const QRect& area) { return frame.left() - area.left(); } },
        { "top", QPoint(middle.x(), available.top()),
            [](const QRect& frame, const QRect& area) { return frame.top() - area.top(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        QWidget window;
        window.setWindowTitle(QStringLiteral("QuorvaneEdge"));
        // Its own area placed, as a window put back where it was (moving it would place its frame).
        window.setGeometry(QRect(c.place, size));
        ScreenFit::keepOnScreen(window);
        window.show();
        const QRect frame = frameOnceOnDisplay(window);
        // A window's place and its frame's margins are in the screen's own units, the margins rounded up: at scale 2
        // the frame may stop two pixels of the display short of the edge.
        EXPECT_LT(c.gap(frame, display), 2 * qCeil(ratio) - 1) << "moved further than its frame needs";
        EXPECT_EQ(window.size(), size) << "a window that fits keeps its size";
    }
}
