#pragma once

#include "Platform/Workspace/IconLookup.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Icons of other applications, as their desktop entries name them.
namespace ApplicationIcon {

// The icon a desktop entry's Icon value names: an absolute image file, or an icon of the current theme
// (a stray ".png", ".svg" or ".xpm" at the end of a name is ignored). A null icon when neither exists.
QIcon fromIconName(const QString& iconName);

// The icon drawn at size x size pixels (smaller images scaled up) as PNG; none for a null icon or when
// encoding fails. Main thread only (a theme's icon draws through Qt's icon loader).
std::optional<QByteArray> pngData(const QIcon& icon, int size = 128);

// The file of the icon an Icon value names, as fromIconName() finds it but through `lookup`; empty when there is
// none. Any thread.
QString iconFile(const QString& iconName, const IconLookup& lookup, int size = 128);

// The image drawn at size x size pixels (a smaller one scaled up) as PNG; none for a null image or when encoding
// fails. Any thread.
std::optional<QByteArray> pngData(const QImage& image, int size = 128);

// The first of the icons the Icon values name whose file is found and reads as an image, drawn at size x size
// pixels (a scalable one at that size) as PNG; none when there is no such file. Any thread: it reads only files.
std::optional<QByteArray> pngData(const QStringList& iconNames, const IconLookup& lookup, int size = 128);

// What draws an icon as PNG on any thread (the reading and drawing of image files, the encoding), made on the main
// thread with what it needs.
using PNGDrawing = std::function<std::optional<QByteArray>()>;

// The drawing of the icons the Icon values name (see pngData), at 128 x 128 pixels, looked up in the icon theme the
// program uses now. Main thread only.
PNGDrawing pngDrawing(const QStringList& iconNames);

} // namespace ApplicationIcon
