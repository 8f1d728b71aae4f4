#pragma once

#include <QString>

class QLabel;
class QWidget;

// A plain-text, word-wrapped line in a smaller, dimmer font: the footnotes and explanations under
// settings rows.
QLabel* secondaryText(const QString& text, QWidget* parent);
