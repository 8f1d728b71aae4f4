#include "Widgets/SymbolIcon.h"

#include "Extensions/DrawnIcon.h"
#include "Extensions/SymbolImage.h"

#include <QCache>
#include <QFile>
#include <QMutex>
#include <QPainter>

#include <algorithm>

namespace {

constexpr SymbolIconName table[] = {
    // Actions on items.
    { u"arrow.up.doc.on.clipboard", u"edit-paste" }, // paste
    { u"doc.on.clipboard", u"text-x-generic" }, // paste as plain text
    { u"doc.on.doc", u"edit-copy" }, // copy
    { u"square.on.square", u"text-x-generic" }, // copy as plain text
    { u"macwindow.and.cursorarrow", u"document-open" }, // open
    { u"filemenu.and.cursorarrow", u"system-run" }, // open with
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

QString existing(std::initializer_list<QString> paths)
{
    for (const QString& path : paths) {
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

bool isDrawnSymbol(const QString& name)
{
    return name == u"star.fill" || name == u"star.circle.fill" || name == u"paintpalette.fill";
}

QIcon drawnSymbolIcon(const QString& name, const QList<QColor>& colors)
{
    return renderedIcon(name, [name, colors](const QSize& pixels, QIcon::Mode mode) {
        const QList<QColor> used
            = colors.isEmpty() && name != u"paintpalette.fill" ? QList<QColor>{ drawingColor(colors, mode) } : colors;
        const qreal side = std::min(pixels.width(), pixels.height());
        QImage square = symbolImage(name, { side, used }, 1.0).value_or(QImage());
        QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.drawImage(QPointF((pixels.width() - side) / 2, (pixels.height() - side) / 2), square);
        return image;
    });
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

namespace {

QIcon makeSymbolIcon(const QString& symbolName, const QList<QColor>& colors)
{
    if (isDrawnSymbol(symbolName)) {
        return drawnSymbolIcon(symbolName, colors);
    }
    if (symbolName.startsWith(QLatin1StringView("custom"))) {
        const QString path = existing(
            { QStringLiteral(":/symbols/%1.svg").arg(symbolName), QStringLiteral(":/symbols/%1.png").arg(symbolName) });
        return path.isEmpty() ? QIcon() : tintedDrawingIcon(path, colors);
    }
    const std::optional<QString> themeName = themeIconNameForSymbol(symbolName);
    if (!themeName) {
        return {};
    }
    const QString bundled = bundledThemeIconPath(*themeName);
    if (!colors.isEmpty() && !bundled.isEmpty()) {
        return tintedDrawingIcon(bundled, colors);
    }
    return themeIconOrDrawing({ *themeName });
}

} // namespace

// Rows ask for their icons on every repaint, and a drawn icon keeps its renderings inside itself: a new icon
// for each paint would parse and render its drawing again each time. So the icons made are kept by name and
// colours and the icon theme they were looked up in (a palette change brings other colours, and drawings
// without a colour follow the palette by themselves). Kept until the process ends, past the application object,
// so never destroyed.
QIcon symbolIcon(const QString& symbolName, const QList<QColor>& colors)
{
    static QMutex mutex;
    static auto* const made = new QCache<QString, QIcon>(256);
    QString key = symbolName + u'|' + QIcon::themeName();
    for (const QColor& color : colors) {
        const QRgba64 rgba = color.rgba64();
        key += QStringLiteral("|%1").arg(quint64(rgba), 16, 16, QLatin1Char('0'));
    }
    const QMutexLocker lock(&mutex);
    if (const QIcon* icon = made->object(key)) {
        return *icon;
    }
    QIcon icon = makeSymbolIcon(symbolName, colors);
    made->insert(key, new QIcon(icon));
    return icon;
}

QIcon themeIcon(const QString& themeName)
{
    return themeIconOrDrawing({ themeName });
}
