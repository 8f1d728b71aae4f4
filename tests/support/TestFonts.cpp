#include "TestFonts.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace TestFonts {

const QList<DesktopFont>& desktopFonts()
{
    static const QList<DesktopFont> fonts = [] {
        QList<DesktopFont> all;
        for (const char* family : { "DejaVu Sans", "Noto Sans", "Liberation Sans", "Cantarell" }) {
            for (const int size : { 9, 11 }) {
                all.append({ QString::fromLatin1(family), size });
            }
        }
        return all;
    }();
    return fonts;
}

std::string nameOf(const DesktopFont& font)
{
    return font.family.toStdString() + ' ' + std::to_string(font.pointSize) + "pt";
}

QFont fontOf(const DesktopFont& font)
{
    QFont made(font.family);
    made.setPointSize(font.pointSize);
    return made;
}

::testing::AssertionResult isInstalled(const DesktopFont& font)
{
    const QString found = QFontInfo(fontOf(font)).family();
    if (found == font.family) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << font.family.toStdString()
                                         << " is not installed (scripts/install-deps.sh installs it); fontconfig "
                                            "gives "
                                         << found.toStdString() << " in its place";
}

const QList<RowText>& rowTexts()
{
    static const QList<RowText> texts{
        { "one line", QStringLiteral("HH"), 1 },
        { "line feed", QStringLiteral("HH\nHH"), 2 },
        { "carriage return and line feed", QStringLiteral("HH\r\nHH"), 2 },
        { "lone carriage return", QStringLiteral("HH\rHH"), 2 },
        { "line separator", QStringLiteral("HH\u2028HH"), 2 },
        { "paragraph separator", QStringLiteral("HH\u2029HH"), 2 },
        { "wrapped", QStringLiteral("HHHH ").repeated(40).trimmed(), 2 },
        { "no preview", QString(), 1 },
    };
    return texts;
}

ApplicationFont::ApplicationFont(const QFont& font)
    : m_previous(QApplication::font())
{
    QApplication::setFont(font);
}

ApplicationFont::~ApplicationFont()
{
    QApplication::setFont(m_previous);
}

QImage paintedRow(
    const QAbstractItemDelegate& delegate, QStyleOptionViewItem option, const QModelIndex& index, int margin)
{
    const qreal ratio = qApp->devicePixelRatio();
    const QSize size(option.rect.width(), option.rect.height() + 2 * margin);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    option.rect.moveTo(0, margin);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    painter.end();
    return image;
}

QList<std::pair<int, int>> inkBands(const QImage& with, const QImage& without, int left, int right)
{
    const qreal ratio = with.devicePixelRatio();
    const int height = int(std::ceil(with.height() / ratio));
    // The background: the colour most of the range has.
    QHash<QRgb, int> colours;
    for (int py = 0; py < with.height(); ++py) {
        for (int px = int(left * ratio); px < std::min(with.width(), int((right + 1) * ratio)); ++px) {
            ++colours[with.pixel(px, py)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QList<std::pair<int, int>> bands;
    for (int y = 0; y < height; ++y) {
        bool ink = false;
        for (int py = int(y * ratio); py < std::min(with.height(), int((y + 1) * ratio)) && !ink; ++py) {
            for (int px = int(left * ratio); px < std::min(with.width(), int((right + 1) * ratio)) && !ink; ++px) {
                const QRgb pixel = with.pixel(px, py);
                ink = pixel != (without.isNull() ? background : without.pixel(px, py));
            }
        }
        if (!ink) {
            continue;
        }
        if (!bands.isEmpty() && bands.last().second == y - 1) {
            bands.last().second = y;
        } else {
            bands.append({ y, y });
        }
    }
    return bands;
}

} // namespace TestFonts
