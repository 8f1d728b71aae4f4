#pragma once

#include <QString>

class QMessageBox;

// Text from the user, the clipboard, a file name or an application placed where Qt reads markup of its own:
// shown as written, never as markup, links or mnemonics. Main thread only.

// A menu item's text in which every "&" shows as itself instead of marking a mnemonic.
QString literalMenuText(const QString& text);

// A window title in which every "[*]" shows as itself instead of standing for the unsaved-changes mark.
QString literalWindowTitle(const QString& text);

// A tooltip that shows the text as written: Qt takes a tooltip that looks like markup for rich text.
QString literalToolTip(const QString& text);

// Sets an alert's informative text, shown as written: QMessageBox reads it as rich text with live links
// whatever the box's own text format.
void setLiteralInformativeText(QMessageBox& box, const QString& text);
