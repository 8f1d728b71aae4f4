#pragma once

#include "Platform/Desktop/Desktop.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the Open item and the Open With menu over the file copies of the selected histories show. Everything
// takes plain file URLs, so it does not care where they were stored; the menu itself is built in Actions/.
// Finding the applications (openWithCandidates, openWithMenuEntries, openItemApplication) asks the desktop's
// look-ups only and gives plain data: any thread. What starts a program or makes an icon is main thread only.
namespace OpenWith {

// The side of the icons of the Open item and of the Open With menu's items, in pixels.
inline constexpr int menuIconSize = 16;

// The applications that can open every file, in the order the desktop gives them for the first file
// that has any (its default first). An application missing for a later file drops out; when that
// leaves none, the next file starts the list afresh.
QList<DesktopApplication> openWithCandidates(Desktop& desktop, const QList<QUrl>& files);

// A menu title in two parts: the name, and after it a part drawn in the secondary text colour (the
// version, " (2.0)"), empty when there is none.
struct MenuTitle {
    QString plain;
    QString secondary;

    QString text() const { return plain + secondary; }
};

// One application of the Open With menu with the title it is shown under (see applicationMenuTitle).
struct MenuEntry {
    DesktopApplication application;
    MenuTitle title;
};

// The items of the Open With menu: with defaultFirst the default application leads (the menu puts a
// separator after it); without it the default is left out. The others follow, sorted by applicationSortName.
struct MenuEntries {
    std::optional<MenuEntry> leading;
    QList<MenuEntry> others;

    // No menu: there is no candidate, or only one and the default is not wanted.
    bool isEmpty() const { return !leading && others.isEmpty(); }
};

MenuEntries openWithMenuEntries(Desktop& desktop, const QList<QUrl>& files, bool defaultFirst);

// Opens all the files in the application with one request. Nothing happens without files.
void openWithApplication(Desktop& desktop, const QList<QUrl>& files, const DesktopApplication& application);

// The application's name; with showVersion followed by the secondary part " (version)", or " (⚠️)" when the
// entry has no version. An entry without a name is titled with its file name minus ".desktop", never with a
// version.
MenuTitle applicationMenuTitle(const DesktopApplication& application, bool showVersion);

// The name candidates are sorted by: the application's name, else its entry's file name.
QString applicationSortName(const DesktopApplication& application);

// Orders names by their Unicode code points after canonical composition, whatever the locale: upper
// case before lower case, "é" written either way equal.
bool sortNameLess(const QString& left, const QString& right);

struct OpenItem {
    QString title;
    QIcon icon;
};

// The application the Open item names for a history's link or first file: the desktop's default for it;
// none without a URL or an application. Any thread.
std::optional<DesktopApplication> openItemApplication(Desktop& desktop, const std::optional<QUrl>& url);

// The Open item for that application: "Open With <name>" with its 16 x 16 icon, else "Open" with a generic
// window icon. Main thread only.
OpenItem openItemFor(Desktop& desktop, const std::optional<DesktopApplication>& application);

} // namespace OpenWith
