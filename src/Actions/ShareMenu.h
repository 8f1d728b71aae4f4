#pragma once

#include "Platform/Desktop/Desktop.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QMenu;

// The share menu: the desktop offers one way of sharing, a new mail.
namespace ShareMenu {

// A menu with the single item "Email", which opens a new mail with the files attached and the text as its
// body; the item is disabled when there is neither. The desktop must outlive the menu.
std::unique_ptr<QMenu> make(Desktop& desktop, const QList<QUrl>& files, const QString& text);

} // namespace ShareMenu
