#pragma once

#include <QColor>
#include <QPalette>

// The colours the windows draw with, by meaning rather than value. Each is taken from a palette, so it
// follows the light or dark theme the palette describes; the label shades are the palette's text colour
// made transparent, so they stay readable on any background of that palette. Any thread (the palette is
// passed in; read it on the main thread).
enum class NamedColor {
    Label, // ordinary text on the window background
    SecondaryLabel, // explanations, metadata lines
    TertiaryLabel, // placeholders ("No Preview"), separators inside a line
    QuaternaryLabel, // borders of small boxes
    Text, // text in text views and fields
    TextBackground, // background of text views and fields
    AlternateBackground, // the second colour of alternating rows and checkerboards
    Separator, // lines between rows
    TertiaryFill, // grid lines, faint fills
    SystemFill, // the disc behind a white symbol
    Accent, // the selection and anything marked as the current choice
    SelectedText, // text on the accent colour
    Link,
    Red,
    Orange,
    Yellow,
    Green,
    Mint,
    Teal,
    Cyan,
    Blue,
    Indigo,
    Purple,
    Gray,
};

// The colour in that palette.
QColor namedColor(NamedColor name, const QPalette& palette);

// Whether the palette is dark: its window background is darker than the text on it.
bool isDarkPalette(const QPalette& palette);
