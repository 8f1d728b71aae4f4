#pragma once

#include <QColor>

// Colour helpers; safe on any thread except invertedColor of an invalid colour (it reads the palette).

// (1 - red, 1 - green, 1 - blue) with the same alpha, in RGB (extended RGB stays unclamped). An invalid
// colour, which has no RGB form, gives the palette's text-background colour (QPalette::Base).
QColor invertedColor(const QColor& color);

// Whether |Δred| + |Δgreen| + |Δblue| <= tolerance; alpha is ignored. An invalid colour is never similar.
bool isSimilarColor(const QColor& color, const QColor& other, double tolerance);

// The contrast ratio of two opaque colours as the web's accessibility guidelines define it, from 1 (the same
// luminance) to 21 (black on white); alpha is ignored.
double contrastRatio(const QColor& color, const QColor& other);

// White, or near-black when white would stand out from the background by less than 3:1 (the least a
// symbol needs to be read): the colour of a glyph on a coloured square.
QColor glyphColorOn(const QColor& background);
