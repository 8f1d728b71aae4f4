#include "MainWindow/MainWindowFrame.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Widgets/ScreenFit.h"

#include <QGuiApplication>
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
    const QRect frame = clamped(*saved, available);
    window.resize(frame.size());
    window.move(frame.topLeft());
}

void save(const QWidget& window)
{
    const QRect normal
        = window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : QRect(window.pos(), window.size());
    if (normal.isEmpty()) {
        return;
    }
    Shared<std::optional<QString>>(mainWindowFrameKey)
        .set(QStringLiteral("%1 %2 %3 %4").arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height()));
}

} // namespace MainWindowFrame
