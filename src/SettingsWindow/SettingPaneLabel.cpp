#include "SettingsWindow/SettingPaneLabel.h"

#include "Extensions/NamedColor.h"
#include "Widgets/SymbolIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int iconSize = 20;
constexpr qreal cornerRadius = 5;
constexpr int symbolSize = 12;

// The base of each pane's gradient.
NamedColor colorOf(SettingPane pane)
{
    switch (pane) {
    case SettingPane::General:
        return NamedColor::Blue;
    case SettingPane::Behaviors:
        return NamedColor::Indigo;
    case SettingPane::Shortcuts:
        return NamedColor::Orange;
    case SettingPane::IgnoreApps:
        return NamedColor::Red;
    case SettingPane::About:
        break;
    }
    return NamedColor::Gray;
}

} // namespace

QIcon settingPaneIcon(SettingPane pane)
{
    const QColor color = namedColor(colorOf(pane), QGuiApplication::palette());
    // In white on the colour, whatever the theme's icons look like: the bundled drawing.
    const QIcon symbol = symbolIcon(symbolName(pane), { Qt::white });
    QIcon icon;
    for (const qreal scale : { 1.0, 2.0 }) {
        QPixmap pixmap(QSize(iconSize, iconSize) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, iconSize);
        gradient.setColorAt(0, color.lighter(115));
        gradient.setColorAt(1, color);
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, iconSize, iconSize), cornerRadius, cornerRadius);
        painter.fillPath(square, gradient);
        const QRect area((iconSize - symbolSize) / 2, (iconSize - symbolSize) / 2, symbolSize, symbolSize);
        symbol.paint(&painter, area);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
