#pragma once

#include "Settings/AccessibilitySource.h"
#include "Store/History/History.h"

#include <QList>

#include <functional>
#include <memory>

class DatabaseWriter;
class Desktop;
class FaviconFiles;
class FrontApplicationPaster;
class Pasteboard;
class Persistence;
class QWidget;

// What the paste stack and the recent-histories panel do to histories: paste them into the window the user
// is typing in (the panels never take the focus, so that is the active window), open them, reveal their
// files, delete them. Main thread only; reads and writes are the database's blocking ones.
class HistoryPanelActions final {
public:
    using DatabaseSource = std::function<std::shared_ptr<DatabaseWriter>()>;
    // The histories that reached the pasteboard and were pasted; empty when nothing was pasted.
    using Pasted = std::function<void(const QList<History>& pasted)>;

    // Every reference must outlive the actions. No database: nothing is pasted, opened or deleted. `panel`
    // words the keyboard-access window when a paste lacks access.
    HistoryPanelActions(DatabaseSource database, Pasteboard& pasteboard, Desktop& desktop,
        FrontApplicationPaster& paster, AccessibilitySource panel, const Persistence& persistence,
        const FaviconFiles& favicons);

    // Writes the histories back, marked transient, with every stored representation or only their plain text,
    // and sends the paste keystroke to the active window. Histories with nothing to write (an image as plain
    // text, rows that cannot be read) are left out; when none is left nothing is written or typed.
    void paste(const QList<History>& histories, bool plainText, const Pasted& pasted = {});

    // The histories whose rows hold something to write back: any row, or a plain-text row for plain text.
    QList<History> historiesWithContent(const QList<History>& histories, bool plainText) const;

    void open(const QList<History>& histories, QWidget* window);
    void showInFinder(const QList<History>& histories, QWidget* window);
    // Deletes in one write, with the files; a failure is logged and the histories stay.
    void remove(const QList<History>& histories);

private:
    DatabaseSource m_database;
    Pasteboard& m_pasteboard;
    Desktop& m_desktop;
    FrontApplicationPaster& m_paster;
    AccessibilitySource m_panel;
    const Persistence& m_persistence;
    const FaviconFiles& m_favicons;
};
