#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

#include <optional>

// Icons of other applications, as their desktop entries name them.
namespace ApplicationIcon {

// The icon a desktop entry's Icon value names: an absolute image file, or an icon of the current theme
// (a stray ".png", ".svg" or ".xpm" at the end of a name is ignored). A null icon when neither exists.
QIcon fromIconName(const QString& iconName);

// The icon drawn at size x size pixels (smaller images scaled up) as PNG; none for a null icon or when
// encoding fails.
std::optional<QByteArray> pngData(const QIcon& icon, int size = 128);

} // namespace ApplicationIcon
