#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <string>
#include <utility>

class QAbstractItemDelegate;
class QModelIndex;
class QStyleOptionViewItem;

// The fonts layouts are checked in, and what tells whether a layout holds its text. The fonts are the defaults
// of common desktops, whose metrics differ where layouts go wrong (fractional line spacing, leading, tall
// ascents); scripts/install-deps.sh installs them, and a test that finds one missing fails, naming it, rather
// than measuring whatever fontconfig puts in its place.
namespace TestFonts {

struct DesktopFont {
    QString family;
    int pointSize = 0;
};

// DejaVu Sans, Noto Sans, Liberation Sans and Cantarell, each at 9 and 11 points.
const QList<DesktopFont>& desktopFonts();

// "Noto Sans 11pt", for failure messages.
std::string nameOf(const DesktopFont& font);

// The font, and a failure naming its family when that family is not installed.
::testing::AssertionResult isInstalled(const DesktopFont& font);
QFont fontOf(const DesktopFont& font);

// Titles a list's row shows on one or two lines: one line, every kind of line break, a paragraph too long for a
// row, and the empty title that says "No Preview" (one line).
struct RowText {
    const char* name;
    QString title;
    int lines = 1;
};
const QList<RowText>& rowTexts();

// Makes `font` the application font while it lives (the font every widget, delegate and preview made meanwhile
// starts from), then gives back the one before.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont& font);
    ~ApplicationFont();
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont m_previous;
};

// A row as the delegate paints it at the screen's device pixel ratio, its rectangle `option.rect` placed
// `margin` pixels below the top of a transparent image `margin` pixels taller than it on both sides, so that
// whatever the painting puts outside the row shows.
QImage paintedRow(
    const QAbstractItemDelegate& delegate, QStyleOptionViewItem option, const QModelIndex& index, int margin);

// The bands of device-independent pixel rows (first and last, inclusive) where the pictures differ, or, with a
// null `without`, where `with` differs from its background (the colour most of the range has),
// between x = left and x = right (inclusive).
QList<std::pair<int, int>> inkBands(const QImage& with, const QImage& without, int left, int right);

} // namespace TestFonts
