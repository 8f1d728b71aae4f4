#include "SettingsWindow/SettingPaneLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int iconSize = 20;
constexpr qreal cornerRadius = 5;
constexpr int symbolSize = 12;

struct PaneLook {
    const char* symbol; // a freedesktop icon name
    QColor color;
};

PaneLook lookOf(SettingPane pane)
{
    switch (pane) {
    case SettingPane::General:
        return { "preferences-system-symbolic", QColor(0x0a, 0x84, 0xff) };
    case SettingPane::Behaviors:
        return { "preferences-other-symbolic", QColor(0x5e, 0x5c, 0xe6) };
    case SettingPane::Shortcuts:
        return { "input-keyboard-symbolic", QColor(0xff, 0x9f, 0x0a) };
    case SettingPane::IgnoreApps:
        return { "action-unavailable-symbolic", QColor(0xff, 0x45, 0x3a) };
    case SettingPane::About:
        break;
    }
    return { "help-about-symbolic", QColor(0x8e, 0x8e, 0x93) };
}

// The theme's symbol painted white; the pane's initial when the theme has no such symbol.
void paintSymbol(QPainter& painter, SettingPane pane, const char* symbol, qreal scale)
{
    const QRect area((iconSize - symbolSize) / 2, (iconSize - symbolSize) / 2, symbolSize, symbolSize);
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(symbol));
    if (themed.isNull()) {
        QFont font = painter.font();
        font.setPixelSize(symbolSize);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, iconSize, iconSize), Qt::AlignCenter, title(pane).left(1));
        return;
    }
    QPixmap glyph = themed.pixmap(QSize(symbolSize, symbolSize), scale);
    QPainter tint(&glyph);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(glyph.rect(), Qt::white);
    tint.end();
    painter.drawPixmap(area, glyph);
}

} // namespace

QIcon settingPaneIcon(SettingPane pane)
{
    const PaneLook look = lookOf(pane);
    QIcon icon;
    for (const qreal scale : { 1.0, 2.0 }) {
        QPixmap pixmap(QSize(iconSize, iconSize) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, iconSize);
        gradient.setColorAt(0, look.color.lighter(115));
        gradient.setColorAt(1, look.color);
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, iconSize, iconSize), cornerRadius, cornerRadius);
        painter.fillPath(square, gradient);
        paintSymbol(painter, pane, look.symbol, scale);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
