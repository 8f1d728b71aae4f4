#include "Preview/PreviewEnvironment.h"

#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"

#include <QGuiApplication>
#include <QScreen>

PreviewEnvironment PreviewEnvironment::current(const Persistence* persistence, const FaviconFiles* favicons)
{
    PreviewEnvironment environment;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.screenSize = screen->geometry().size();
    }
    environment.font = QGuiApplication::font();
    environment.palette = QGuiApplication::palette();
    if (persistence) {
        environment.persistence = *persistence;
    }
    if (favicons) {
        environment.favicons = *favicons;
    }
    return environment;
}
