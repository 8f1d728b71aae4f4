#include "Widgets/SymbolIcon.h"

#include "Extensions/SymbolImage.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <cmath>
#include <functional>

namespace {

constexpr SymbolIconName table[] = {
    // Actions on items.
    { u"arrow.up.doc.on.clipboard", u"edit-paste" }, // paste
    { u"doc.on.clipboard", u"text-x-generic" }, // paste as plain text
    { u"doc.on.doc", u"edit-copy" }, // copy
    { u"square.on.square", u"text-x-generic" }, // copy as plain text
    { u"rectangle.inset.filled.and.cursorarrow", u"document-open" }, // open
    { u"macwindow.and.cursorarrow", u"document-open" }, { u"filemenu.and.cursorarrow", u"system-run" }, // open with
    { u"macwindow.on.rectangle", u"folder-open" }, // show in the file manager
    { u"eye", u"document-print-preview" }, // preview
    { u"square.and.arrow.up", u"document-send" }, // share
    { u"square.and.arrow.down", u"document-save-as" }, // save as
    { u"square.and.pencil", u"document-edit" }, // edit, rename folder
    { u"globe", u"web-browser" }, // open source URL, links
    { u"safari", u"web-browser" }, { u"trash", u"edit-delete" },
    { u"note.text.badge.plus", u"document-new" }, // duplicate snippet
    { u"plus", u"list-add" }, { u"minus", u"list-remove" }, { u"magnifyingglass", u"edit-find" },
    { u"pause", u"media-playback-pause" }, { u"play", u"media-playback-start" },
    { u"sparkles", u"edit-clear" }, // clear the paste stack
    { u"bolt", u"quorvane-bolt" }, // the action panel, hidden
    { u"bolt.fill", u"quorvane-bolt-fill" }, // the action panel, shown
    { u"checkmark.circle.fill", u"emblem-default" },
    // The settings panes.
    { u"gear", u"preferences-system" }, { u"wrench.and.screwdriver.fill", u"preferences-other" },
    { u"keyboard", u"input-keyboard" }, { u"circle.slash", u"action-unavailable" }, { u"info.circle", u"help-about" },
    // Kinds of content and lists.
    { u"list.clipboard", u"quorvane-clipboard-list" }, // all histories
    { u"doc.append", u"quorvane-snippet" }, // snippets
    { u"doc.text", u"text-x-generic" }, // plain text
    { u"richtext.page", u"x-office-document" }, // rich text
    { u"doc", u"text-x-generic" }, // files
    { u"photo", u"image-x-generic" }, // images
    { u"rectangle.3.group", u"package-x-generic" }, // other data
    { u"tray", u"quorvane-tray" }, // unsorted snippets
    { u"folder", u"folder" }, { u"folder.badge.plus", u"folder-new" },
    { u"folder.badge.gearshape", u"folder" }, // move to folder
};

// Makes the image of an icon for a size in device pixels, at paint time.
using Renderer = std::function<QImage(const QSize& pixels, QIcon::Mode mode)>;

// An icon drawn on demand at exactly the pixel size asked for, so it is sharp at any device pixel ratio and
// picks up the palette current when it is drawn.
class RenderedIconEngine final : public QIconEngine {
public:
    RenderedIconEngine(QString key, Renderer renderer)
        : m_key(std::move(key))
        , m_renderer(std::move(renderer))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = m_renderer(rect.size() * ratio, mode);
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(m_renderer(size, mode));
    }

    // QIcon asks with the size in device pixels already (the logical size times `scale`).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override
    {
        return QPixmap::fromImage(m_renderer(size, mode));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new RenderedIconEngine(m_key, m_renderer); }
    QString key() const override { return m_key; }

private:
    QString m_key;
    Renderer m_renderer;
};

QColor colorForMode(const QList<QColor>& colors, QIcon::Mode mode)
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

QIcon bundledIcon(const QString& path, const QList<QColor>& colors)
{
    return QIcon(new RenderedIconEngine(path, [path, colors](const QSize& pixels, QIcon::Mode mode) {
        return tintedDrawing(path, pixels, colorForMode(colors, mode));
    }));
}

QString existing(std::initializer_list<QString> paths)
{
    for (const QString& path : paths) {
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

QString bundledPathForTheme(const QString& themeName)
{
    return existing({ QStringLiteral(":/icons/menu/%1.svg").arg(themeName) });
}

bool isDrawnSymbol(const QString& name)
{
    return name == u"star.fill" || name == u"star.circle.fill" || name == u"paintpalette.fill";
}

QIcon drawnSymbolIcon(const QString& name, const QList<QColor>& colors)
{
    return QIcon(new RenderedIconEngine(name, [name, colors](const QSize& pixels, QIcon::Mode mode) {
        const QList<QColor> used
            = colors.isEmpty() && name != u"paintpalette.fill" ? QList<QColor>{ colorForMode(colors, mode) } : colors;
        const qreal side = std::min(pixels.width(), pixels.height());
        QImage square = symbolImage(name, { side, used }, 1.0).value_or(QImage());
        QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.drawImage(QPointF((pixels.width() - side) / 2, (pixels.height() - side) / 2), square);
        return image;
    }));
}

} // namespace

std::span<const SymbolIconName> symbolIconNames()
{
    return table;
}

std::optional<QString> themeIconNameForSymbol(const QString& symbolName)
{
    for (const SymbolIconName& row : table) {
        if (row.symbol == symbolName) {
            return row.themeName.toString();
        }
    }
    return std::nullopt;
}

QIcon symbolIcon(const QString& symbolName, const QList<QColor>& colors)
{
    if (isDrawnSymbol(symbolName)) {
        return drawnSymbolIcon(symbolName, colors);
    }
    if (symbolName.startsWith(QLatin1StringView("custom"))) {
        const QString path = existing(
            { QStringLiteral(":/symbols/%1.svg").arg(symbolName), QStringLiteral(":/symbols/%1.png").arg(symbolName) });
        return path.isEmpty() ? QIcon() : bundledIcon(path, colors);
    }
    const std::optional<QString> themeName = themeIconNameForSymbol(symbolName);
    if (!themeName) {
        return {};
    }
    const QString bundled = bundledPathForTheme(*themeName);
    if (!colors.isEmpty() && !bundled.isEmpty()) {
        return bundledIcon(bundled, colors);
    }
    if (QIcon::hasThemeIcon(*themeName)) {
        return QIcon::fromTheme(*themeName);
    }
    return bundled.isEmpty() ? QIcon() : bundledIcon(bundled, colors);
}

QIcon themeIcon(const QString& themeName)
{
    if (QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    const QString bundled = bundledPathForTheme(themeName);
    return bundled.isEmpty() ? QIcon() : bundledIcon(bundled, {});
}
