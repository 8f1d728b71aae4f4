#pragma once

class QMessageBox;

// QMessageBox makes itself as narrow as its title and its longest word allow and wraps its informative text into
// that: a sentence or two becomes a tall column of a few words a line, a path broken wherever a hyphen falls. An alert
// given this keeps its informative text as wide as the text prefers in the font the alert shows it in, as a label of
// its own would wrap it (up to about 80 characters a line, fewer for a short text), and at most half the screen;
// measured again whenever it shows or its font changes. Call it once the informative text is set.
void keepAlertAsWideAsItsText(QMessageBox& box);
