#pragma once

#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"

#include <QFont>
#include <QPalette>
#include <QSize>

#include <optional>

// What building a preview needs to know of the desktop, read on the main thread and handed to the worker
// that builds it, which holds its own copy (it may finish after the window that asked is gone).
struct PreviewEnvironment {
    std::optional<QSize> screenSize; // the primary screen's size; none without a screen
    QFont font; // the system font; sizes are set per text
    QPalette palette;
    std::optional<Persistence> persistence; // asset files; none: payloads kept in files are not read
    std::optional<FaviconFiles> favicons; // favicon files; none: no favicons

    // The current screen, font and palette, reading payloads kept in files through `persistence` and page icons
    // from `favicons` (null: they are not read). Main thread only.
    static PreviewEnvironment current(const Persistence* persistence = nullptr, const FaviconFiles* favicons = nullptr);
};
