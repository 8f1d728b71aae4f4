#include "Extensions/DrawnIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <memory>
#include <tuple>

namespace {

// Drawings are rendered once per size, mode and application palette and kept: rows and toolbars paint their icons on
// every repaint, and rendering parses the drawing again each time. The kept images are shared by the icon's copies.
class RenderedIconEngine final : public QIconEngine {
public:
    RenderedIconEngine(QString key, IconRenderer renderer)
        : m_key(std::move(key))
        , m_renderer(std::move(renderer))
        , m_rendered(std::make_shared<Rendered>())
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = rendered(rect.size() * ratio, mode);
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(rendered(size, mode));
    }

    // QIcon asks with the size in device pixels already (the logical size times `scale`).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override
    {
        return QPixmap::fromImage(rendered(size, mode));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new RenderedIconEngine(*this); }
    QString key() const override { return m_key; }

private:
    // The few sizes and modes an icon is shown at, under the palette they were drawn with; the oldest goes when
    // another is asked for.
    struct Rendered {
        static constexpr int kept = 8;
        QMutex mutex;
        QList<std::tuple<QSize, QIcon::Mode, qint64, QImage>> images;
    };

    RenderedIconEngine(const RenderedIconEngine&) = default;

    QImage rendered(const QSize& pixels, QIcon::Mode mode) const
    {
        const qint64 palette = QGuiApplication::palette().cacheKey();
        const QMutexLocker lock(&m_rendered->mutex);
        for (const auto& [size, keptMode, keptPalette, image] : std::as_const(m_rendered->images)) {
            if (size == pixels && keptMode == mode && keptPalette == palette) {
                return image;
            }
        }
        QImage image = m_renderer(pixels, mode);
        if (m_rendered->images.size() >= Rendered::kept) {
            m_rendered->images.removeFirst();
        }
        m_rendered->images.append({ pixels, mode, palette, image });
        return image;
    }

    QString m_key;
    IconRenderer m_renderer;
    std::shared_ptr<Rendered> m_rendered;
};

// The drawing in one colour: every drawn pixel takes the colour, keeping its coverage.
QImage tintedDrawing(const QString& path, const QSize& pixels, const QColor& color)
{
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (path.endsWith(QLatin1StringView(".svg"))) {
        QSvgRenderer(path).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    } else {
        painter.drawImage(QRect(QPoint(0, 0), pixels), QImage(path));
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace

QIcon renderedIcon(const QString& key, IconRenderer renderer)
{
    return QIcon(new RenderedIconEngine(key, std::move(renderer)));
}

QColor drawingColor(const QList<QColor>& colors, QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    if (mode == QIcon::Selected) {
        return palette.color(QPalette::HighlightedText);
    }
    QColor color = colors.value(0, palette.color(QPalette::WindowText));
    if (mode == QIcon::Disabled) {
        color.setAlphaF(color.alphaF() * 0.35f);
    }
    return color;
}

QIcon tintedDrawingIcon(const QString& path, const QList<QColor>& colors)
{
    return renderedIcon(path, [path, colors](const QSize& pixels, QIcon::Mode mode) {
        return tintedDrawing(path, pixels, drawingColor(colors, mode));
    });
}

QString bundledThemeIconPath(const QString& themeName)
{
    const QString path = QStringLiteral(":/icons/theme/%1.svg").arg(themeName);
    return !themeName.isEmpty() && QFile::exists(path) ? path : QString();
}

QIcon themeIconOrDrawing(const QStringList& names)
{
    for (const QString& name : names) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    for (const QString& name : names) {
        if (const QString path = bundledThemeIconPath(name); !path.isEmpty()) {
            return tintedDrawingIcon(path);
        }
    }
    return {};
}
