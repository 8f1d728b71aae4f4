#include "Preview/PreviewEnvironment.h"

#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"

#include <QGuiApplication>
#include <QScreen>

PreviewEnvironment PreviewEnvironment::current()
{
    PreviewEnvironment environment;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.screenSize = screen->geometry().size();
    }
    environment.font = QGuiApplication::font();
    environment.palette = QGuiApplication::palette();
    environment.persistence = Persistence::shared();
    environment.favicons = FaviconFiles::shared();
    return environment;
}
