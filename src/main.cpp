#include "WindowController/WindowController.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("com.quorvane.Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    WindowController windowController;
    windowController.show();
    return app.exec();
}
