#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <source_location>

// The application's diagnostic lines, each stamped with where it was written:
// "FILE:LINE, FUNCTION -> MESSAGE" in the category "quorvane.app". The message is produced only
// when the category has the level enabled, so a disabled level costs one check. Usable from any
// thread; it never fails towards the caller. QtFatalMsg is written as critical: logging a line
// must not end the process.
class AppLogger {
public:
    AppLogger() = delete;

    static void log(QtMsgType level, const std::function<QString()>& message,
        std::source_location where = std::source_location::current());
};
