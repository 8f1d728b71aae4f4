#pragma once

#include "Platform/Desktop/OpenWith.h"
#include "Store/History/History.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class Desktop;
class QMenu;

// The Open item and the Open With menu over the selected histories. Main thread only, except where it says
// otherwise; the reads are blocking.

// What the Open item of one history opens: a link history's link (http, https, mailto) or a file history's
// first stored file; none for the others. Reads the history's stored items (any thread). The item is titled after
// the desktop's application for it (OpenItemLookup).
std::optional<QUrl> openItemTarget(const History& history, DatabaseWriter& reader);

// What the Open With menu over histories offers: their stored files and the applications that open them all.
struct OpenWithChoices {
    QList<QUrl> files;
    OpenWith::MenuEntries entries;
};

// Reads the histories' stored files and finds the applications for them (OpenWith::openWithMenuEntries): plain
// data, made on any thread. No entries without files.
OpenWithChoices openWithChoices(
    DatabaseWriter& reader, const QList<History>& histories, Desktop& desktop, bool defaultFirst);

// The menu of choices found earlier: choosing an item opens their files in its application with one request.
// None without entries.
std::unique_ptr<QMenu> openWithMenu(const OpenWithChoices& choices, Desktop& desktop);

// The applications that can open every stored file of the histories (see OpenWithMenu::make), read and made
// at once; none without files or candidates. Choosing an item calls onChosen with its application.
std::unique_ptr<QMenu> openWithMenu(const std::function<void(const DesktopApplication&)>& onChosen,
    DatabaseWriter& reader, bool defaultFirst, const QList<History>& histories, Desktop& desktop);

// Opens all the histories' stored files in the application with one request; nothing without files.
void openWithApplication(
    const DesktopApplication& application, DatabaseWriter& reader, const QList<History>& histories, Desktop& desktop);
