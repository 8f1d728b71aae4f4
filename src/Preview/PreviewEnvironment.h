#pragma once

#include <QFont>
#include <QPalette>
#include <QSize>

#include <optional>

class FaviconFiles;
class Persistence;

// What building a preview needs to know of the desktop, read on the main thread and handed to the worker
// that builds it.
struct PreviewEnvironment {
    std::optional<QSize> screenSize; // the primary screen's size; none without a screen
    QFont font; // the system font; sizes are set per text
    QPalette palette;
    const Persistence* persistence = nullptr; // asset files; none: payloads kept in files are not read
    const FaviconFiles* favicons = nullptr; // favicon files; none: no favicons

    // The current screen, font and palette, with the shared persistence and favicon folder. Main thread only.
    static PreviewEnvironment current();
};
