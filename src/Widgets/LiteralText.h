#pragma once

#include <QString>

// Text from the user (a folder's title) placed where Qt reads markup of its own. Main thread only.

// A menu item's text in which every "&" shows as itself instead of marking a mnemonic.
QString literalMenuText(const QString& text);

// A window title in which every "[*]" shows as itself instead of standing for the unsaved-changes mark.
QString literalWindowTitle(const QString& text);
