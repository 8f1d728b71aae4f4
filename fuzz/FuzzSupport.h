#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

// Shared by the harnesses: one offscreen application for the whole run (text documents, fonts and image
// plugins need it) and a way to stop on a broken promise with the input's story on standard error.
namespace FuzzSupport {

// Never destroyed: at exit Qt's own globals go first, and an application destroyed after them crashes.
inline void startApplication()
{
    static QGuiApplication* application = nullptr;
    if (application) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    application = new QGuiApplication(argc, argv);
}

// Ends the run: libFuzzer keeps the input that got here as a crash.
[[noreturn]] inline void fail(const QString& what)
{
    std::fprintf(stderr, "broken promise: %s\n", qPrintable(what));
    std::abort();
}

inline void check(bool holds, const QString& what)
{
    if (!holds) {
        fail(what);
    }
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace FuzzSupport
