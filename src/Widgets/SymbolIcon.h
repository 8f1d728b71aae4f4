#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// The icons the windows name by symbol ("doc.on.doc", "trash", "eye"): from the desktop's freedesktop icon
// theme, or, when the theme has none (or a colour is asked for), a bundled drawing of the same name drawn in
// the palette's text colour at paint time, so it follows the light or dark theme and is drawn at the
// screen's pixel density. Main thread only (theme icons).

// One row of the table of symbols: the symbol's name as the windows use it, and the freedesktop icon that
// stands for it. Names beginning with "quorvane-" are drawings of our own, which no theme has.
struct SymbolIconName {
    QStringView symbol;
    QStringView themeName;
};

// Every symbol the windows use, in one table.
std::span<const SymbolIconName> symbolIconNames();

// The freedesktop icon name of a symbol; none for a symbol the table does not know.
std::optional<QString> themeIconNameForSymbol(const QString& symbolName);

// The icon for a symbol name:
//   "star.fill", "star.circle.fill", "paintpalette.fill": drawn (the first colour for the shape, the second
//     for a disc behind it; without colours, the palette's text colour);
//   a name beginning with "custom": the bundled image ":/symbols/<name>.svg" (or .png), tinted like a
//     bundled drawing;
//   a symbol of the table: the theme's icon, else the bundled drawing of its theme name tinted with the
//     first colour (the palette's text colour without one); with a colour the bundled drawing wins.
// A null icon for any other name.
QIcon symbolIcon(const QString& symbolName, const QList<QColor>& colors = {});

// A freedesktop icon by name, else the bundled drawing of that name (":/icons/theme/<name>.svg") drawn in
// the palette's text colour; a null icon when neither exists.
QIcon themeIcon(const QString& themeName);
