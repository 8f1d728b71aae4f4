#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

// Icons drawn when they are painted, at exactly the pixel size asked for, so that they are sharp at any
// device pixel ratio and take the palette current when they are drawn; each size and mode drawn under a palette is
// kept and painted again as it is. Main thread only (the palette).

// Makes the image of an icon for a size in device pixels.
using IconRenderer = std::function<QImage(const QSize& pixels, QIcon::Mode mode)>;

// An icon whose every size is drawn by `renderer`; `key` names what it draws.
QIcon renderedIcon(const QString& key, IconRenderer renderer);

// The colour a one-colour drawing takes: the first colour, else the palette's window text; the palette's
// highlighted text for a selected icon; faded for a disabled one.
QColor drawingColor(const QList<QColor>& colors, QIcon::Mode mode);

// A bundled one-colour drawing (SVG, or PNG) drawn in drawingColor.
QIcon tintedDrawingIcon(const QString& path, const QList<QColor>& colors = {});

// The drawing bundled as a stand-in for a freedesktop theme icon (":/icons/theme/<name>.svg"); empty when
// there is none.
QString bundledThemeIconPath(const QString& themeName);

// The theme's icon of the first name the theme has, else the bundled drawing of the first name that has one;
// a null icon when neither exists.
QIcon themeIconOrDrawing(const QStringList& names);
