#pragma once

#include "Platform/Desktop/OpenWith.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

class QMenu;

// The Open With menu over files.
namespace OpenWithMenu {

// The menu of OpenWith::openWithMenuEntries: the leading application followed by a separator, then the
// others; none when there are no entries. Each item shows the application's 16 x 16 icon and its title with
// the version in the secondary text colour, its data is the desktop id, and choosing it calls onChosen with
// its application. The desktop must outlive the menu.
std::unique_ptr<QMenu> make(Desktop& desktop, const QList<QUrl>& files, bool defaultFirst,
    std::function<void(const DesktopApplication&)> onChosen);

// The same menu for entries found earlier (off the interface thread): only the items are made here.
std::unique_ptr<QMenu> make(
    Desktop& desktop, const OpenWith::MenuEntries& entries, std::function<void(const DesktopApplication&)> onChosen);

} // namespace OpenWithMenu
