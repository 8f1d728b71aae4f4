#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace TestSupport {

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(
    const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Runs the event loop for the given time.
void spin(std::chrono::milliseconds duration);

// The temporary home every test process gets (HOME and the XDG folders point into it).
QString temporaryHome();

// Removes everything under the data and config folders, so a test starts from nothing.
void resetUserFolders();

} // namespace TestSupport
