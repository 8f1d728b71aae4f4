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

} // namespace

TEST(ScreenFitX11, AWindowAsLargeAsTheScreenFitsWithItsFrameOnItsFirstOpeningAtEveryScale)
{
    const QScreen& screen = *QGuiApplication::primaryScreen();
    const QRect display(QPoint(0, 0), screen.geometry().size() * screen.devicePixelRatio());
    const QRect available = screen.availableGeometry();
    {
        // The window manager has started managing windows once it frames one. A window mapped while it was
        // still starting may be left unmapped: it is shown again.
        QWidget first;
        first.resize(100, 50);
        bool framed = false;
        for (int attempt = 0; attempt < 10 && !framed; ++attempt) {
            first.hide();
            first.show();
            framed = TestSupport::waitUntil([&] { return frameOnDisplay(first).has_value(); }, 3s);
        }
        ASSERT_TRUE(framed) << "no window manager";
    }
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
        std::optional<QRect> frame;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (frame = frameOnDisplay(window)).has_value(); }, 10s))
            << "never framed";
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return (frame = frameOnDisplay(window)) && display.contains(*frame); }, 5s))
            << testing::PrintToString(frame.value_or(QRect())) << " on " << testing::PrintToString(display);
    }
}
