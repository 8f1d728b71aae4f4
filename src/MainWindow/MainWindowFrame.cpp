#include "MainWindow/MainWindowFrame.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

std::optional<QRect> savedFrame()
{
    const std::optional<QString> saved = Shared<std::optional<QString>>(mainWindowFrameKey).get();
    const QStringList parts = saved ? saved->split(u' ', Qt::SkipEmptyParts) : QStringList();
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    const QRect frame(values[0], values[1], values[2], values[3]);
    return frame.isEmpty() ? std::nullopt : std::optional(frame);
}

} // namespace

namespace MainWindowFrame {

QRect clamped(const QRect& frame, const QRect& available)
{
    return ScreenFit::fitted(frame, available);
}

void restore(QWidget& window, QSize defaultSize)
{
    const std::optional<QRect> saved = savedFrame();
    QScreen* screen = saved ? ScreenFit::screenHolding(*saved) : window.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!saved) {
        window.resize(available.isEmpty() ? defaultSize : defaultSize.boundedTo(available.size()));
        return;
    }
    // What must lie inside the screen is the window with the frame the window manager drew around it when it was
    // last shown (none before it first shows).
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
    window.setGeometry(clamped(saved->marginsAdded(frame), available).marginsRemoved(frame));
}

// The window's own area, without the frame: the window knows it as soon as it is on screen, where the frame's place
// comes later from the window manager, and a window shown again and closed before that would be remembered off by
// the frame's width.
void save(const QWidget& window)
{
    const QRect normal = window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
    if (normal.isEmpty()) {
        return;
    }
    Shared<std::optional<QString>>(mainWindowFrameKey)
        .set(QStringLiteral("%1 %2 %3 %4").arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height()));
}

} // namespace MainWindowFrame
