#include "WindowController/PlaceholderMainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("com.quorvane.Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    PlaceholderMainWindow window;
    window.show();
    QObject::connect(&window, &QObject::destroyed, &app, &QApplication::quit);
    return app.exec();
}
