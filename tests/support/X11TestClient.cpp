// A small X client that the X11 tests start as "another program": it owns the clipboard with the
// targets it is given, and/or shows a window whose WM_CLASS class is the given name. It prints
// "ready <window id>" once it has done so and then runs until it is terminated.
#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QFile>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption classOption(
        QStringLiteral("class"), QStringLiteral("WM_CLASS class"), QStringLiteral("name"));
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("show a window"));
    const QCommandLineOption offerOption(
        QStringLiteral("offer"), QStringLiteral("clipboard target=file"), QStringLiteral("target=file"));
    parser.addOptions({ classOption, windowOption, offerOption });
    parser.process(app);

    if (parser.isSet(classOption)) {
        QCoreApplication::setApplicationName(parser.value(classOption));
    }
    const QStringList offers = parser.values(offerOption);
    if (!offers.isEmpty()) {
        auto* mimeData = new QMimeData;
        for (const QString& offer : offers) {
            const qsizetype split = offer.indexOf(QLatin1Char('='));
            QFile file(offer.mid(split + 1));
            if (split < 0 || !file.open(QIODevice::ReadOnly)) {
                return 2;
            }
            mimeData->setData(offer.left(split), file.readAll());
        }
        QGuiApplication::clipboard()->setMimeData(mimeData, QClipboard::Clipboard);
    }
    QWidget window;
    if (parser.isSet(windowOption)) {
        window.setWindowTitle(QCoreApplication::applicationName());
        window.resize(240, 120);
        window.show();
        // The window manager cannot activate a window before it is mapped.
        QDeadlineTimer deadline(10000);
        while (!window.windowHandle()->isExposed() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    std::printf("ready %llu\n", parser.isSet(windowOption) ? static_cast<unsigned long long>(window.winId()) : 0ULL);
    std::fflush(stdout);
    return app.exec();
}
