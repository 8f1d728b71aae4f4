#pragma once

#include "Extensions/SymbolConfiguration.h"

#include <QImage>
#include <QString>

#include <optional>

// The symbol of that name as a square image of configuration.pointSize device-independent pixels at the
// given device pixel ratio: one of the symbols drawn here ("star.fill", "star.circle.fill",
// "paintpalette.fill"), a bundled ":/symbols/<name>.png" or ".svg" for names beginning with "custom",
// else the freedesktop theme icon of that name. None when there is no such symbol or the size is 0 or
// less. Main thread only, except for the symbols drawn here with palette colours given, which any thread may
// make (theme icons and bundled images use QIcon).
std::optional<QImage> symbolImage(
    const QString& name, const SymbolConfiguration& configuration, qreal devicePixelRatio);
