#pragma once

#include <QString>

#include <functional>

class QWidget;

// How the history commands tell the user that there was nothing to open or reveal. Injected so that tests
// can see the texts without a dialog.
using ActionAlert = std::function<void(QWidget* window, const QString& message, const QString& informativeText)>;

// A warning with an "OK" button that never blocks the caller, shown at once and in front: modal to the window of
// `window` when that window shows (its sheet), else to the application. It deletes itself when closed.
void showActionAlert(QWidget* window, const QString& message, const QString& informativeText);
