#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QStringList>

// Runs xdotool with the arguments, as a user's tools drive the desktop; its output, trimmed, goes to `output`.
inline bool xdotool(const QStringList& arguments, QByteArray* output = nullptr)
{
    const bool ran = TestSupport::runProgram(QStringLiteral("xdotool"), arguments, output);
    if (output) {
        *output = output->trimmed();
    }
    return ran;
}

// The title of the window the window manager has made active.
inline QByteArray activeWindowName()
{
    QByteArray name;
    xdotool({ QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") }, &name);
    return name;
}
