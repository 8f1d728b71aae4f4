#pragma once

#include <QColor>
#include <QList>

// How overlayingSymbol draws a symbol.
struct SymbolConfiguration {
    // Side of the symbol's square, in device-independent pixels; a size of 0 or less makes no symbol.
    qreal pointSize = 13;
    // Palette colours: the first for the symbol's main shape, the second for its background shape.
    // Empty: a single-colour symbol takes the palette's text colour, a multicolour one its own colours.
    QList<QColor> paletteColors;
};
