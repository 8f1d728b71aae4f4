#pragma once

#include "Extensions/NamedColor.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

// A label for text that may come from the clipboard: it shows the text as written, never as markup,
// wrapping it, selectable with the mouse, in the named colour of its palette when one is given. Main
// thread only.
QLabel* makePlainTextLabel(const QString& text, QWidget* parent, std::optional<NamedColor> color = std::nullopt);
